// spinora3-batch: reads one patient record (JSON), runs the recalculation chain of the CSF
// app on it and prints the recalculated record (JSON); optionally writes its Ig(X) and VEXA
// Sorelgrams.
#include "batch_options.h"
#include "diagram_files.h"
#include "recalculation.h"
#include "record_json.h"
#include "version_option.h"

#include <csignal>
#include <iostream>

namespace {

int fail(const std::string& message, int status) {
    std::cerr << "spinora3-batch: " << message << '\n';
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    if (program_info::printVersionWhenAsked(argc, argv, "spinora3-batch")) {
        return 0;
    }
    std::signal(SIGXFSZ, SIG_IGN); // past a file-size limit a write fails (EFBIG) and is reported
    try {
        const batch::Options options = batch::parseOptions(argc, argv);
        if (options.help) {
            std::cout << batch::usageText();
            return 0;
        }
        csf::Record record = batch::recordFromJson(batch::readInputText(options.input));
        const bool albQAboveAgeLimit = csf::recalc_Datensatz(record, true);
        if (!options.igx.empty())
            batch::writeDocument(batch::igxDocument(record), options.igx, batch::kIgxPicture);
        if (!options.vexa.empty())
            batch::writeDocument(batch::vexaDocument(record), options.vexa, batch::kVexaPicture);
        std::cout << batch::recordToJson(record, albQAboveAgeLimit).dump(2) << '\n';
        return 0;
    } catch (const batch::UsageError& e) {
        return fail(std::string(e.what()) + "\nTry 'spinora3-batch --help'.", 2);
    } catch (const batch::InputError& e) {
        return fail(e.what(), 2);
    } catch (const std::exception& e) {
        return fail(e.what(), 1);
    }
}
