// SPDX-License-Identifier: GPL-3.0-or-later
// spinora3-batch: reads one patient record (JSON), runs the recalculation chain of the CSF
// app on it and prints the recalculated record (JSON); optionally writes its Ig(X) and VEXA
// Sorelgrams.
#include "console_text/console_text.h"
#include "csf_app/archive/archive_copy.h"
#include "csf_app/archive/archive_open.h"
#include "csf_app/calc/record_derivation.h"
#include "csf_app/calc/reference_curves.h"
#include "csf_app/calc/sampling_age.h"
#include "csf_app/report/report_diagrams.h"
#include "packaging/program_info/version_option.h"
#include "safe_file/safe_file.h"
#include "tools/spinora3_batch/diagram_files.h"
#include "tools/spinora3_batch/lab_files.h"
#include "tools/spinora3_batch/record_json.h"
#include "tools/spinora3_batch/report_file.h"
#include "tools/spinora3_batch/report_keys.h"
#include "tools/spinora3_batch/spinora3_batch_options.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>

namespace {

// The age box of the entry page holds an age within its range. The record keeps the held age,
// so the colour check, the age line and the printed record all show the one age used, and the
// user is told that it differs from the one given.
void holdAge(csf::Record& record) {
    if (record.isEmpty("AGE"))
        return;
    const int given = record.asInteger("AGE");
    const int held = static_cast<int>(csf::heldAge(given));
    if (held == given)
        return;
    record.setInteger("AGE", held);
    console_text::writeLine(std::cerr, "spinora3-batch: AGE " + std::to_string(given) + " held at " +
                                           std::to_string(held) + ", the " +
                                           (held > given ? "lower" : "upper") + " end of the range");
}

// --copy-archive: what was copied, on standard output; 1 when the target holds other values
// under some IDs.
int copyArchives(const batch::Options& options) {
    // A mistyped name must not become a new, empty archive to copy from.
    if (!csf::namesPostgresArchive(options.copyFrom) && !std::filesystem::exists(options.copyFrom))
        throw batch::InputError("there is no archive \"" + options.copyFrom + "\" to copy from");
    const csf::OpenedArchive from = csf::openArchive(options.copyFrom);
    const csf::OpenedArchive to = csf::openArchive(options.copyTo);
    const csf::ArchiveCopy copy = csf::copyArchive(*from.store, *to.store);
    std::cout << copy.copied << " records copied and read back, " << copy.alreadyThere << " already there\n";
    for (const std::int32_t id : copy.differing)
        console_text::writeLine(std::cerr, "spinora3-batch: the record with ID " + std::to_string(id) +
                                               " differs in the target archive; it was not copied");
    return copy.differing.empty() ? 0 : 1;
}

int fail(const std::string& message, int status, const char* hint = nullptr) {
    console_text::writeLine(std::cerr, "spinora3-batch: " + message);
    if (hint)
        std::cerr << hint << '\n';
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    if (program_info::printVersionWhenAsked(argc, argv, "spinora3-batch")) {
        return 0;
    }
    std::signal(SIGXFSZ, SIG_IGN); // past a file-size limit a write fails (EFBIG) and is reported
    safe_file::removeTemporariesOnSignals();
    try {
        const batch::Options options = batch::parseOptions(argc, argv);
        if (options.help) {
            std::cout << batch::usageText();
            return 0;
        }
        if (!options.copyFrom.empty())
            return copyArchives(options);
        std::optional<interchange::ImportPlan> imported;
        if (!options.importFile.empty())
            imported = batch::importMessage(options);
        csf::Record record =
            imported ? imported->record : batch::recordFromJson(batch::readInputText(options.input));
        if (const auto refused = csf::recordDateRefusal(record, csf::localToday()))
            throw batch::InputError("key \"" + csf::tblItemFields()[refused->field.index()].name +
                                    "\": " + refused->reason);
        holdAge(record);
        // The window's one derivation: the recalculated record, its findings, its diagrams' inputs.
        const csf::RecordDerivation derived = csf::deriveRecord(record, options.kappaCutoff);
        if (!derived.calcError.empty())
            throw std::runtime_error(derived.calcError);
        batch::writeExports(derived, options);
        if (!options.igx.empty())
            batch::writeDocument(report::igxDocumentOf(derived), options.igx, batch::kIgxPicture);
        if (!options.vexa.empty())
            batch::writeDocument(report::vexaDocumentOf(derived), options.vexa, batch::kVexaPicture);
        batch::writeReportFile(derived, options);
        nlohmann::ordered_json out = batch::recordToJson(derived.record, derived.albQAboveAgeLimit);
        batch::addReportKeys(out, derived);
        if (imported)
            out["IMPORT"] = batch::importJson(*imported);
        std::cout << out.dump(2) << '\n';
        return 0;
    } catch (const batch::UsageError& e) {
        return fail(e.what(), 2, "Try 'spinora3-batch --help'.");
    } catch (const batch::InputError& e) {
        return fail(e.what(), 2);
    } catch (const std::exception& e) {
        return fail(e.what(), 1);
    }
}
