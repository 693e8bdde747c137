// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/export_values.h"

#include "csf_app/calc/interpretation.h"
#include "csf_app/interchange/result_codes.h"

#include <array>

namespace interchange {

namespace {

void addNumber(std::vector<ExportValue>& values, std::string code, std::string text, double number,
               std::string unit) {
    const std::string_view loinc = derivedLoinc(code);
    values.push_back({loinc.empty() ? std::move(code) : std::string(loinc),
                      !loinc.empty(),
                      std::move(text),
                      number,
                      {},
                      std::move(unit)});
}

void addText(std::vector<ExportValue>& values, std::string code, std::string text, std::string valueText) {
    values.push_back({std::move(code), false, std::move(text), std::nullopt, std::move(valueText), {}});
}

// The record field prefix and the report name of each class.
struct ClassCodes {
    csf::IgClass cls;
    std::string_view prefix;
    std::string_view name;
};
constexpr std::array<ClassCodes, 4> kClasses{{
    {csf::IgClass::IgG, "IGG", "IgG"},
    {csf::IgClass::IgA, "IGA", "IgA"},
    {csf::IgClass::IgM, "IGM", "IgM"},
    {csf::IgClass::Kappa, "VEXA", "Kappa free light chains"},
}};

void addTyped(std::vector<ExportValue>& values, const csf::Record& record) {
    for (const TypedField& f : typedFields()) {
        if (record.isEmpty(f.field))
            continue;
        const std::string name = csf::tblItemFields()[f.field.index()].name;
        values.push_back({f.loinc.empty() ? name : std::string(f.loinc),
                          !f.loinc.empty(),
                          std::string(f.text),
                          record.asDouble(f.field),
                          {},
                          std::string(f.unit)});
    }
}

void addClasses(std::vector<ExportValue>& values, const csf::ReportIndices& indices) {
    for (const ClassCodes& c : kClasses) {
        const csf::ClassFinding& finding = indices.of(c.cls);
        if (!finding.measured)
            continue;
        const std::string prefix(c.prefix), name(c.name);
        addNumber(values, prefix + "_LIM", name + " quotient, upper reference limit", finding.limit, "10*-3");
        addText(values, prefix + "_ABOVE_LIMIT", name + " quotient above its limit",
                finding.aboveLimit ? "yes" : "no");
        if (finding.fractionPercent)
            addNumber(values, prefix + "_IF", name + ", intrathecal fraction", *finding.fractionPercent, "%");
        if (finding.amountMgL)
            addNumber(values, prefix + "_LOC", name + ", locally synthesised amount", *finding.amountMgL,
                      "mg/L");
    }
}

void addAntibodies(std::vector<ExportValue>& values, const csf::Record& record) {
    for (std::size_t a = 0; a < csf::kAntibodies.size(); ++a) {
        const csf::AntibodyFields f = csf::AntibodyFields::of(a);
        if (record.isEmpty(f.ai))
            continue;
        const std::string key(csf::kAntibodies[a].key), name(csf::antibodyReportName(a));
        addNumber(values, key + "_AI", name + " antibody index", record.asDouble(f.ai), "1");
        const char* cls = record.asBoolean(f.p) ? "raised" : record.asBoolean(f.b) ? "borderline" : "normal";
        addText(values, key + "_CLASS", name + " antibody index class", cls);
    }
}

} // namespace

FindingExport findingExport(const csf::RecordDerivation& derivation, std::string reportPdf) {
    const csf::Record& record = derivation.record;
    const csf::ReportIndices& indices = derivation.indices;
    FindingExport out;
    out.patientId = record.asString("NAME");
    if (const auto* birth = std::get_if<csf::Date>(&record.value("Geburtsdatum")))
        out.birthDate = *birth;
    if (const auto* sampled = std::get_if<csf::Date>(&record.value("SAMPLE_DATE")))
        out.samplingDate = *sampled;
    out.reportPdf = std::move(reportPdf);

    std::vector<ExportValue>& values = out.values;
    addTyped(values, record);
    if (indices.albQ > 0) {
        addNumber(values, "ALB_AGE_LIMIT", "Albumin quotient, upper limit for the age", indices.albAgeLimit,
                  "10*-3");
        addText(values, "BARRIER", "Blood-CSF barrier function",
                std::string(csf::barrierGradeName(indices.BARRIER)));
    }
    addClasses(values, indices);
    if (indices.KAPPA_INDEX) {
        addNumber(values, "KAPPA_INDEX", "Kappa free light chain index", *indices.KAPPA_INDEX, "1");
        addText(values, "KAPPA_INDEX_RAISED", "Kappa index above its cut-off",
                indices.kappaIndexRaised ? "yes" : "no");
    }
    if (indices.IGG_INDEX) {
        addNumber(values, "IGG_INDEX", "IgG index", *indices.IGG_INDEX, "1");
        addText(values, "IGG_INDEX_RAISED", "IgG index above its cut-off",
                indices.iggIndexRaised ? "yes" : "no");
    }
    addAntibodies(values, record);
    addText(values, "MRZ_REACTION", "MRZ reaction", std::string(csf::mrzReactionText(indices)));
    if (!derivation.interpretation.empty())
        addText(values, "INTERPRETATION", "Interpretation", derivation.interpretation);
    return out;
}

} // namespace interchange
