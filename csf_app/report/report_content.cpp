// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/report_content.h"

#include "csf_app/calc/age_statement.h"
#include "csf_app/calc/albumin_check.h"
#include "csf_app/calc/antibodies.h"
#include "csf_app/calc/interpretation.h"
#include "csf_app/calc/number_boxes.h"
#include "csf_app/calc/quotients.h"
#include "csf_app/calc/report_numbers.h"
#include "csf_app/calc/sampling_age.h"

#include <array>
#include <chrono>
#include <optional>

namespace report {

namespace {

constexpr std::string_view kNone = "–";
constexpr std::string_view kPerMille = " × 10⁻³";

// A measured value with the decimals of its box and its unit, or a dash when not present.
std::string measured(const csf::Record& record, csf::FieldName field, int decimals, std::string_view unit) {
    const double v = record.asDouble(field);
    if (!csf::isPresent(v))
        return std::string(kNone);
    return csf::fixedText(v, decimals) + " " + std::string(unit);
}

struct Analyte {
    std::string_view caption;
    csf::FieldName c, s, q;
    std::string_view serumUnit;
    csf::IgClass cls;
};

constexpr std::array<Analyte, 4> kClassRows{{
    {"IgG", "IGG_C", "IGG_S", "IGG_Q", "g/l", csf::IgClass::IgG},
    {"IgA", "IGA_C", "IGA_S", "IGA_Q", "g/l", csf::IgClass::IgA},
    {"IgM", "IGM_C", "IGM_S", "IGM_Q", "g/l", csf::IgClass::IgM},
    {"Kappa FLC", "VEXA_C", "VEXA_S", "VEXA_Q", "mg/l", csf::IgClass::Kappa},
}};

std::optional<csf::Date> dateOf(const csf::Record& r, csf::FieldName field) {
    if (const auto* d = std::get_if<csf::Date>(&r.value(field)))
        return *d;
    return std::nullopt;
}

// The site in words: "lumbar (LP)", "other".
std::string siteText(const csf::Record& r) {
    static constexpr std::array<std::string_view, 4> kSites{"lumbar (LP)", "cisternal (CP)",
                                                            "ventricular (VP)", "other"};
    const int site = r.asInteger(csf::kSamplingSiteField);
    if (site < 0 || site >= static_cast<int>(kSites.size()))
        return std::string(kNone);
    return std::string(kSites[static_cast<std::size_t>(site)]);
}

std::string recordNumberText(const csf::Record& r, bool notYetArchived) {
    if (notYetArchived)
        return "not yet archived";
    return r.isEmpty("CSF_ITEM_ID") ? std::string(kNone) : std::to_string(r.asInteger("CSF_ITEM_ID"));
}

std::vector<Labelled> patientBlock(const csf::Record& r, const csf::ReportIndices& idx, bool notYetArchived) {
    const auto birth = dateOf(r, csf::kBirthDateField);
    const auto sampling = dateOf(r, "SAMPLE_DATE");
    std::vector<Labelled> block{
        {"Patient / ID", r.asString("NAME")},
        {"Rec. No.", recordNumberText(r, notYetArchived)},
    };
    if (idx.ageFromDates)
        block.push_back({"Age at sampling", csf::samplingAgeValue(r)});
    else
        block.push_back(
            {"Age", idx.ageGiven ? std::to_string(r.asInteger("AGE")) + " years" : std::string(kNone)});
    block.push_back({"Sampling site", siteText(r)});
    if (birth)
        block.push_back({"Date of birth", csf::formatDate(*birth)});
    if (sampling)
        block.push_back({"Sampling date", csf::formatDate(*sampling)});
    return block;
}

// The intrathecal fraction: "0 %" for a class under its limit, with one decimal above it.
std::string fractionText(const csf::ClassFinding& f) {
    if (!f.fractionPercent)
        return std::string(kNone);
    // The same one decimal above and at or below the limit: "0.0 %" beside "49.1 %".
    return csf::fixedText(f.aboveLimit ? *f.fractionPercent : 0.0, 1) + " %";
}

std::string amountCell(const csf::ClassFinding& f) {
    if (!f.amountMgL)
        return std::string(kNone);
    return csf::amountText(f.aboveLimit ? *f.amountMgL : 0.0) + " mg/l";
}

std::vector<ValueRow> valueTable(const csf::Record& r, const csf::ReportIndices& idx) {
    std::vector<ValueRow> rows{
        {"", "CSF", "Serum", "Q CSF/S (× 10⁻³)", "Upper limit", "Intrathecal", "Local synthesis"},
        {"Albumin", measured(r, "ALB_C", 2, "mg/l"), measured(r, "ALB_S", 2, "g/l"),
         csf::isPresent(idx.albQ) ? csf::fixedText(idx.albQ, 1) : std::string(kNone),
         csf::fixedText(idx.albAgeLimit, 1) + (idx.ageGiven ? " (age)" : " (adult)"), std::string(kNone),
         std::string(kNone)},
    };
    for (const Analyte& a : kClassRows) {
        const csf::ClassFinding& f = idx.of(a.cls);
        const double q = r.asDouble(a.q);
        rows.push_back({std::string(a.caption), measured(r, a.c, 2, "mg/l"), measured(r, a.s, 2, a.serumUnit),
                        csf::isPresent(q) ? csf::fixedText(q, 1) : std::string(kNone),
                        f.measured ? csf::fixedText(f.limit, 2) : std::string(kNone), fractionText(f),
                        amountCell(f)});
    }
    return rows;
}

std::string otherValues(const csf::Record& r) {
    return "Cell count: " +
           (r.asInteger("Cell_Count") > 0 ? std::to_string(r.asInteger("Cell_Count")) + "/µl"
                                          : std::string(kNone)) +
           "    Total protein: " + measured(r, "TP", 0, "mg/l") +
           "    Lactate: " + measured(r, csf::kLactateField, 1, "mmol/l") + "    Erythrocytes: " +
           (r.isEmpty(csf::kErythrocyteField) ? std::string(kNone)
                                              : std::to_string(r.asInteger(csf::kErythrocyteField)) + "/µl");
}

// "126.0 (cut-off 6.1): raised", the cut-off as it was set.
std::string indexFinding(const std::string& value, double cutoff, std::string_view verdict) {
    if (value.empty())
        return std::string(kNone);
    return value + " (cut-off " + csf::shortestText(cutoff) + "): " + std::string(verdict);
}

std::vector<Labelled> findings(const csf::ReportIndices& idx) {
    std::vector<Labelled> lines;
    lines.push_back({"Kappa FLC index",
                     indexFinding(idx.KAPPA_INDEX ? csf::indexText(*idx.KAPPA_INDEX, 1, idx.kappaCutoff,
                                                                   idx.kappaIndexRaised)
                                                  : std::string(),
                                  idx.kappaCutoff, idx.kappaIndexRaised ? "raised" : "not raised")});
    lines.push_back(
        {"IgG index", indexFinding(csf::iggIndexText(idx), csf::kIggIndexCutoff, csf::iggIndexVerdict(idx))});
    std::string barrier(csf::barrierGradeName(idx.BARRIER));
    if (idx.BARRIER != csf::BarrierGrade::NotAssessed)
        barrier += " (QAlb " + csf::fixedText(idx.albQ, 1) + ", age limit " +
                   csf::fixedText(idx.albAgeLimit, 1) + std::string(kPerMille) + ")";
    lines.push_back({"Barrier", barrier});
    lines.push_back({"MRZ reaction", csf::mrzReactionText(idx)});
    return lines;
}

std::string remarks(const csf::Record& r) {
    std::string text;
    for (csf::FieldName field : std::initializer_list<csf::FieldName>{"BEM_1", "BEM_2", "BEM_3"}) {
        const std::string line = r.asString(field);
        // Posting a record puts "_" into empty remarks: that is no comment either.
        if (line.find_first_not_of(" _\t\r\n") == std::string::npos)
            continue;
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

std::vector<Labelled> classValues(const csf::Record& r) {
    const auto q = [&](csf::FieldName field) {
        const double v = r.asDouble(field);
        return csf::isPresent(v) ? csf::fixedText(v, 2) + std::string(kPerMille) : std::string(kNone);
    };
    return {{"QAlb", q("ALB_Q")},
            {"QIgG", q("IGG_Q")},
            {"QIgM", q("IGM_Q")},
            {"QLim (IgG)", q("IGG_LIM")},
            {"QLim (IgM)", q("IGM_LIM")}};
}

std::string judgement(const csf::Record& r, const csf::AntibodyFields& fields) {
    if (r.asBoolean(fields.p))
        return "raised";
    if (r.asBoolean(fields.b))
        return "borderline";
    // An index under 0.01 carries no class flag but is computed, and certainly not raised.
    if (r.asBoolean(fields.n) || r.asDouble(fields.ai) > 0)
        return "normal";
    return std::string(kNone);
}

// The antibodies with a specific quotient, under a row of column heads; none at all gives an
// empty list.
std::vector<AntibodyRow> antibodyTable(const csf::Record& r) {
    std::vector<AntibodyRow> rows;
    for (std::size_t i = 0; i < csf::kAntibodies.size(); ++i) {
        const csf::Antibody& ab = csf::kAntibodies[i];
        const csf::AntibodyFields fields = csf::AntibodyFields::of(i);
        const double qspec = r.asDouble(fields.qSpec);
        const double ai = r.asDouble(fields.ai);
        if (qspec <= 0.0001 && !(ai > 0))
            continue;
        rows.push_back({std::string(csf::antibodyReportName(i)), std::string(ab.igClass),
                        csf::fixedText(qspec, csf::kQSpecBox.decimals),
                        ai >= 0.01 ? csf::fixedText(ai, csf::kAiBox.decimals)
                        : ai > 0   ? std::string("< 0.01")
                                   : std::string(kNone),
                        judgement(r, fields)});
    }
    if (!rows.empty())
        rows.insert(rows.begin(), AntibodyRow{"Antibody", "Class", "QSpec (× 10⁻³)", "AI", "Judgement"});
    return rows;
}

// The grading conventions and the sources of the norms the findings were read against.
std::string gradingNote(const csf::ReportIndices& idx) {
    const csf::AgeNorm cells = csf::cellCountNorm(idx.normAge);
    const csf::AgeNorm lactate = csf::lactateNorm(idx.normAge);
    std::string note = "Barrier grades are this program's convention, relative to the age limit of QAlb: "
                       "normal up to the limit, mild up to 1.5 ×, moderate up to 3 ×, severe above. Indices "
                       "equal to their cut-off are not raised. Cells: up to " +
                       csf::fixedText(cells.upperNormal, 0) + "/µl in " + std::string(cells.group) + " (" +
                       std::string(cells.source) + "). Lactate: up to " +
                       csf::fixedText(lactate.upperNormal, 1) + " mmol/l in " + std::string(lactate.group) +
                       " (" + std::string(lactate.source) + ").";
    return note;
}

} // namespace

ReportContent reportContent(const ReportInput& input) {
    const csf::Record& r = input.derivation.record;
    const csf::ReportIndices& idx = input.derivation.indices;
    ReportContent c;
    c.lab = input.lab;
    c.patient = patientBlock(r, idx, input.notYetArchived);
    c.values = valueTable(r, idx);
    c.otherValues = otherValues(r);
    c.findings = findings(idx);
    c.interpretation = input.derivation.interpretation;
    c.comment = remarks(r);
    c.antibodies = antibodyTable(r);
    if (!c.antibodies.empty())
        c.classValues = classValues(r);
    if (idx.bloodSuspected && idx.of(csf::IgClass::IgM).aboveLimit)
        c.antibodyNote = "Blood in the CSF can produce the raised quotients (see the interpretation). While "
                         "QIgM lies above its limit, IgM-class indices are formed against that limit and "
                         "blood raises them.";
    c.gradingNote = gradingNote(idx);
    if (input.screenUsesOtherDecimalSeparator)
        c.numberNote = "Numbers are written with a decimal point (1.5 = one and a half).";
    c.footer = programVersion() + " · printed " + (input.printDate.empty() ? todayText() : input.printDate);
    return c;
}

} // namespace report
