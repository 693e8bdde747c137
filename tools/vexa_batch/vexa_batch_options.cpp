// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vexa_batch/vexa_batch_options.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace vexa_batch {

namespace {

struct OptionDef {
    std::string_view name;
    std::string Options::*target;
};

constexpr std::array<OptionDef, 4> kOptions{{
    {"--export", &Options::exportFile},
    {"--svg", &Options::svgFile},
    {"--graphic", &Options::graphicFile},
    {"--stats", &Options::statsFile},
}};

std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The same file, also when written differently ("./a.xlsx" and "a.xlsx") or reached through a link.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

void checkOutputs(const Options& options) {
    if (!options.exportFile.empty() && lowerExtension(options.exportFile) != ".xlsx" &&
        lowerExtension(options.exportFile) != ".xls") {
        throw UsageError("--export needs a file name ending in .xlsx or .xls: " + options.exportFile);
    }
    std::vector<std::string> outputs;
    for (const OptionDef& option : kOptions) {
        const std::string& output = options.*(option.target);
        if (output.empty()) {
            continue;
        }
        for (const std::string& input : options.inputs) {
            if (sameFile(output, input)) {
                throw UsageError("the output " + output + " is an input workbook; it is never overwritten");
            }
        }
        for (const std::string& other : outputs) {
            if (sameFile(output, other)) {
                throw UsageError("two outputs name the same file: " + output);
            }
        }
        outputs.push_back(output);
    }
}

} // namespace

Options parseOptions(int argc, const char* const* argv) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        const std::string name = arg.substr(0, arg.find('='));
        const auto option = std::find_if(kOptions.begin(), kOptions.end(),
                                         [&](const OptionDef& def) { return def.name == name; });
        if (option == kOptions.end()) {
            throw UsageError("unknown option " + arg);
        }
        std::string value;
        if (name.size() < arg.size()) {
            value = arg.substr(name.size() + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        }
        if (value.empty()) {
            throw UsageError(name + " needs a file name");
        }
        if (!(options.*(option->target)).empty()) {
            throw UsageError(name + " is given twice");
        }
        options.*(option->target) = value;
    }
    if (options.help) {
        return options;
    }
    if (options.inputs.empty()) {
        throw UsageError("no workbook given");
    }
    checkOutputs(options);
    return options;
}

std::string usageText() {
    return "Usage: vexa-batch [--export FILE.xlsx|FILE.xls] [--svg FILE.svg] [--graphic FILE.png|.jpg|...] "
           "WORKBOOK...\n"
           "\n"
           "Imports the workbooks (XLSX, XLS, ODS or CSV) in order into one empty cohort table, as \"load\n"
           "Excelfile \" of VEXA does: every worksheet whose headings are recognised is read, each row is\n"
           "recalculated and kept when its albumin and VEXA quotients are usable. Prints one line per\n"
           "worksheet with the rows imported and discarded, then writes what the options ask for:\n"
           "\n"
           "  --export FILE     the cohort table as the worksheet \"VEXA\" (.xlsx, or .xls for Excel "
           "97-2003)\n"
           "  --svg FILE        the VEXA Sorelgram of the active rows as an SVG document\n"
           "  --graphic FILE    the same diagram as a 1000 x 1200 picture; the extension chooses the format\n"
           "                    (png, jpg, bmp, tif, webp and the others of the image library, or pdf)\n"
           "  --help            this text\n"
           "  --version         the program's version\n"
           "\n"
           "Rows the diagram cannot show are reported with \"Quotient Fehler QAlb :...\". Outputs are "
           "written\n"
           "completely or not at all, and never over an input workbook.\n"
           "\n"
           "A CSV whose fields are separated by semicolons is read with decimal commas (\"47,4\"), any "
           "other\n"
           "with decimal points. The files written hold decimal points whatever the locale.\n"
           "\n"
           "Exit status: 0 success, 1 a workbook could not be read or an output could not be written\n"
           "(nothing is written when a workbook cannot be read), 2 wrong usage.\n";
}

} // namespace vexa_batch
