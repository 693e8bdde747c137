// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spinora3_batch/report_keys.h"

#include "tools/spinora3_batch/spinora3_batch_options.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace batch {

namespace {

nlohmann::ordered_json orNull(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Limit, fraction (%) and local amount (mg/l) of one class; all null when it was not measured.
nlohmann::ordered_json classJson(const csf::ClassFinding& f) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["LIM"] = f.measured ? nlohmann::ordered_json(f.limit) : nlohmann::ordered_json(nullptr);
    j["IF"] = orNull(f.fractionPercent);
    j["LOC"] = orNull(f.amountMgL);
    j["BLOOD"] = orNull(f.bloodSharePercent);
    return j;
}

// true (positive), false (negative), "not conclusive", or null when none of the three was tested.
nlohmann::ordered_json mrzJson(csf::MrzReaction mrz) {
    switch (mrz) {
    case csf::MrzReaction::Positive:
        return true;
    case csf::MrzReaction::Negative:
        return false;
    case csf::MrzReaction::NotConclusive:
        return "not conclusive";
    case csf::MrzReaction::NotTested:
        break;
    }
    return nullptr;
}

} // namespace

void addReportKeys(nlohmann::ordered_json& out, const csf::RecordDerivation& derivation) {
    const csf::ReportIndices& r = derivation.indices;
    out["KAPPA_INDEX"] = orNull(r.KAPPA_INDEX);
    out["KAPPA_INDEX_raised"] = r.kappaIndexRaised;
    out["KAPPA_CUTOFF"] = r.kappaCutoff;
    out["IGG_INDEX"] = orNull(r.IGG_INDEX);
    out["IGG_INDEX_raised"] =
        r.iggIndexCurveDecides ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.iggIndexRaised);
    out["INTRATHECAL"] = {{"IGG", classJson(r.of(csf::IgClass::IgG))},
                          {"IGA", classJson(r.of(csf::IgClass::IgA))},
                          {"IGM", classJson(r.of(csf::IgClass::IgM))},
                          {"KAPPA", classJson(r.of(csf::IgClass::Kappa))}};
    out["BARRIER"] = csf::barrierGradeName(r.BARRIER);
    out["MRZ_REACTION"] = mrzJson(r.mrz);
    out["BLOOD_SUSPECTED"] = r.bloodSuspected;
    out["INTERPRETATION"] = derivation.interpretation;
}

double kappaCutoffFromText(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
        throw UsageError("--kappa-cutoff needs a positive number, not \"" + std::string(text) + "\"");
    return value;
}

} // namespace batch
