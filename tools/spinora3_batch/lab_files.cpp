// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spinora3_batch/lab_files.h"

#include "csf_app/interchange/fhir_results.h"
#include "csf_app/interchange/hl7_message.h"
#include "csf_app/interchange/hl7_results.h"
#include "csf_app/interchange/interchange_error.h"
#include "csf_app/report/report_pdf.h"
#include "safe_file/safe_file.h"
#include "tools/spinora3_batch/record_json.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

namespace batch {

namespace {

// The file's text, refused beyond the largest message either format reads.
std::string readMessageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("cannot read \"" + path + "\"");
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > interchange::kMaxHl7MessageBytes)
            throw InputError("\"" + path + "\" is larger than the " +
                             std::to_string(interchange::kMaxHl7MessageBytes) + " bytes a message may have");
    }
    return text;
}

bool looksLikeJson(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && text[first] == '{';
}

// MSH-7 and the message id: the time of writing in UTC.
interchange::Hl7Header hl7Header() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &utc);
    return {stamp, std::string("SP3") + stamp, {}, {}, {}};
}

} // namespace

interchange::ImportPlan importMessage(const Options& options) {
    try {
        const interchange::CodeMap codes =
            options.codeMap.empty() ? interchange::CodeMap{}
                                    : interchange::CodeMap::fromSettingsText(readInputText(options.codeMap));
        const std::string text = readMessageFile(options.importFile);
        interchange::LabMessage message =
            looksLikeJson(text) ? interchange::readFhirResults(text) : interchange::readHl7Results(text);
        return interchange::planImport(std::move(message), codes);
    } catch (const interchange::InterchangeError& e) {
        throw InputError("\"" + options.importFile + "\": " + e.what());
    }
}

nlohmann::ordered_json importJson(const interchange::ImportPlan& plan) {
    nlohmann::ordered_json taken = nlohmann::ordered_json::array(), refused = nlohmann::ordered_json::array();
    for (const interchange::TakenValue& t : plan.taken)
        taken.push_back({{"field", csf::tblItemFields()[t.field.index()].name},
                         {"given", t.given},
                         {"value", t.value},
                         {"unit", t.unit},
                         {"converted", t.converted},
                         {"matched_by", t.how}});
    for (const interchange::RefusedValue& r : plan.refused)
        refused.push_back({{"where", r.where}, {"given", r.given}, {"reason", r.reason}});
    return {{"format", plan.message.format}, {"taken", taken}, {"refused", refused}};
}

void writeExports(const csf::RecordDerivation& derivation, const Options& options) {
    if (options.exportHl7.empty() && options.exportFhir.empty())
        return;
    const interchange::FindingExport finding =
        interchange::findingExport(derivation, report::reportPdf({derivation, {}, {}}));
    const interchange::Hl7Header header = hl7Header();
    if (!options.exportHl7.empty())
        safe_file::writeFile(options.exportHl7, interchange::writeHl7Results(finding, header));
    if (!options.exportFhir.empty())
        safe_file::writeFile(options.exportFhir,
                             interchange::writeFhirResults(finding, header.controlId + options.exportFhir));
}

} // namespace batch
