#include "report_content.h"

#include "albumin_check.h"
#include "antibodies.h"
#include "interpretation.h"
#include "number_boxes.h"
#include "quotients.h"
#include "report_numbers.h"

#include <array>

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

std::string orNone(const std::optional<double>& v, int decimals, std::string_view unit = "") {
    if (!v)
        return std::string(kNone);
    return csf::fixedText(*v, decimals) + std::string(unit);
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

std::vector<Labelled> patientBlock(const csf::Record& r) {
    std::vector<Labelled> block{
        {"Patient / ID", r.asString("NAME")},
        {"Rec. No.",
         r.isEmpty("CSF_ITEM_ID") ? std::string(kNone) : std::to_string(r.asInteger("CSF_ITEM_ID"))},
        {"Age", r.asInteger("AGE") > 0 ? std::to_string(r.asInteger("AGE")) + " years" : std::string(kNone)},
    };
    if (!r.isEmpty("Geburtsdatum"))
        block.push_back({"Date of birth", csf::formatDate(std::get<csf::Date>(r.value("Geburtsdatum")))});
    const int site = r.asInteger("Abnahmeort");
    const bool known = site >= static_cast<int>(csf::PunctureSite::LP) &&
                       site <= static_cast<int>(csf::PunctureSite::andere);
    block.push_back(
        {"Sampling site", known ? std::string(csf::punctureSiteCaption(static_cast<csf::PunctureSite>(site)))
                                : std::string(kNone)});
    return block;
}

std::vector<ValueRow> valueTable(const csf::Record& r, const csf::ReportIndices& idx) {
    std::vector<ValueRow> rows{
        {"", "CSF", "Serum", "Q CSF/S (× 10⁻³)", "Upper limit", "Intrathecal", "Local synthesis"},
        {"Albumin", measured(r, "ALB_C", 2, "mg/l"), measured(r, "ALB_S", 2, "g/l"),
         csf::isPresent(idx.albQ) ? csf::fixedText(idx.albQ, 1) : std::string(kNone),
         csf::fixedText(idx.albAgeLimit, 1) + " (age)", std::string(kNone), std::string(kNone)},
    };
    for (const Analyte& a : kClassRows) {
        const csf::ClassFinding& f = idx.of(a.cls);
        const double q = r.asDouble(a.q);
        rows.push_back({std::string(a.caption), measured(r, a.c, 2, "mg/l"), measured(r, a.s, 2, a.serumUnit),
                        csf::isPresent(q) ? csf::fixedText(q, 1) : std::string(kNone),
                        f.measured ? csf::fixedText(f.limit, 2) : std::string(kNone),
                        orNone(f.fractionPercent, 1, " %"),
                        f.amountMgL ? csf::amountText(*f.amountMgL) + " mg/l" : std::string(kNone)});
    }
    return rows;
}

std::string otherValues(const csf::Record& r) {
    return "Cell count: " + measured(r, "Cell_Count", 0, "/µl") +
           "    Total protein: " + measured(r, "TP", 0, "mg/l") +
           "    Lactate: " + measured(r, "Lactat", 1, "mmol/l");
}

std::string raisedWord(bool raised) {
    return raised ? "raised" : "not raised";
}

std::vector<Labelled> findings(const csf::ReportIndices& idx) {
    std::vector<Labelled> lines;
    lines.push_back({"Kappa FLC index", idx.KAPPA_INDEX ? csf::fixedText(*idx.KAPPA_INDEX, 1) + " (cut-off " +
                                                              csf::fixedText(idx.kappaCutoff, 1) +
                                                              "): " + raisedWord(idx.kappaIndexRaised)
                                                        : std::string(kNone)});
    lines.push_back({"IgG index", idx.IGG_INDEX ? csf::fixedText(*idx.IGG_INDEX, 2) + " (cut-off " +
                                                      csf::fixedText(csf::kIggIndexCutoff, 1) +
                                                      "): " + raisedWord(idx.iggIndexRaised)
                                                : std::string(kNone)});
    std::string barrier(csf::barrierGradeName(idx.BARRIER));
    if (idx.BARRIER != csf::BarrierGrade::NotAssessed)
        barrier += " (QAlb " + csf::fixedText(idx.albQ, 1) + ", age limit " +
                   csf::fixedText(idx.albAgeLimit, 1) + std::string(kPerMille) + ")";
    lines.push_back({"Barrier", barrier});
    lines.push_back({"MRZ reaction", idx.MRZ_REACTION ? "positive" : "negative"});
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
        return csf::fixedText(r.asDouble(field), 2) + std::string(kPerMille);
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
    if (r.asBoolean(fields.n))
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
        if (qspec <= 0.0001 && ai < 0.01)
            continue;
        rows.push_back({std::string(ab.caption), std::string(ab.igClass),
                        csf::fixedText(qspec, csf::kQSpecBox.decimals),
                        ai >= 0.01 ? csf::fixedText(ai, csf::kAiBox.decimals) : std::string(kNone),
                        judgement(r, fields)});
    }
    if (!rows.empty())
        rows.insert(rows.begin(), AntibodyRow{"Antibody", "Class", "QSpec (× 10⁻³)", "AI", "Judgement"});
    return rows;
}

} // namespace

ReportContent reportContent(const ReportInput& input) {
    const csf::Record& r = input.record;
    const csf::ReportIndices idx = csf::reportIndices(r, input.kappaCutoff);
    ReportContent c;
    c.lab = input.lab;
    c.patient = patientBlock(r);
    c.values = valueTable(r, idx);
    c.otherValues = otherValues(r);
    c.findings = findings(idx);
    c.interpretation = csf::INTERPRETATION(r, idx);
    c.comment = remarks(r);
    c.antibodies = antibodyTable(r);
    if (!c.antibodies.empty())
        c.classValues = classValues(r);
    if (idx.bloodSuspected)
        c.antibodyNote =
            "Blood contamination of the CSF is suspected: the IgM antibody indices are not interpreted.";
    c.footer = programVersion() + " · printed " + (input.printDate.empty() ? todayText() : input.printDate);
    return c;
}

} // namespace report
