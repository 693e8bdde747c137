// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of vexa-batch: options, input workbooks, the checks on them and the usage text.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace vexa_batch {

struct Options {
    bool help = false;
    std::string exportFile;  // --export FILE.xlsx|FILE.xls
    std::string svgFile;     // --svg FILE.svg
    std::string graphicFile; // --graphic FILE.png|.jpg|.bmp|...
    std::string statsFile;   // --stats FILE.json
    std::vector<std::string> inputs;
};

// Wrong usage: the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments ("--opt FILE" or "--opt=FILE"; "--" ends the options). Throws UsageError for an
// unknown option, a missing value, an option given twice, no input workbook (unless --help), an export
// name that does not end in .xlsx or .xls, or an output that is one of the inputs or another output.
Options parseOptions(int argc, const char* const* argv);

std::string usageText();

} // namespace vexa_batch
