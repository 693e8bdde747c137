// The rules of the written interpretation. Each rule looks at the findings of one record and
// adds its sentences; the table at the end of this file gives their order. Numbers: quotients
// and limits × 10⁻³, fractions in % of the CSF concentration, amounts in mg/l.
#include "interpretation.h"

#include "antibodies.h"
#include "quotients.h"
#include "report_numbers.h"

#include <array>
#include <span>
#include <string_view>

namespace csf {

namespace {

// The albumin quotient up to which the diagrams place the patient's marker.
constexpr double kDiagramAlbQMax = 150;

struct Findings {
    const Record& record;
    const ReportIndices& idx;
};

using Sentences = std::vector<std::string>;

std::string joinNames(std::span<const std::string> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

std::string withTheLimits(const ReportIndices& idx) {
    return "(QAlb " + fixedText(idx.albQ, 1) + " × 10⁻³, age limit " + fixedText(idx.albAgeLimit, 1) +
           " × 10⁻³)";
}

// --- The barrier: the albumin quotient against its age limit.
void barrier(const Findings& f, Sentences& out) {
    switch (f.idx.BARRIER) {
    case BarrierGrade::NotAssessed:
        out.push_back("Without an albumin quotient the blood-CSF barrier function cannot be assessed.");
        return;
    case BarrierGrade::Normal:
        out.push_back("The blood-CSF barrier function is normal " + withTheLimits(f.idx) + ".");
        return;
    case BarrierGrade::Mild:
        out.push_back("The blood-CSF barrier function is mildly impaired " + withTheLimits(f.idx) + ".");
        return;
    case BarrierGrade::Moderate:
        out.push_back("The blood-CSF barrier function is moderately impaired " + withTheLimits(f.idx) + ".");
        return;
    case BarrierGrade::Severe:
        out.push_back("The blood-CSF barrier function is severely impaired " + withTheLimits(f.idx) + ".");
        return;
    }
}

// --- Each class: none, or the fraction made inside the CNS and its amount.
void oneClass(const Findings& f, IgClass cls, Sentences& out) {
    const ClassFinding& c = f.idx.of(cls);
    const std::string name(igClassName(cls));
    if (!c.measured) {
        if (cls != IgClass::Kappa && f.idx.BARRIER != BarrierGrade::NotAssessed)
            out.push_back(name + " was not measured.");
        return;
    }
    if (!c.aboveLimit) {
        out.push_back("There is no intrathecal synthesis of " + name + ".");
    } else if (cls == IgClass::IgM && f.idx.bloodSuspected) {
        out.push_back(
            "The IgM quotient lies above its limit, which is not read as intrathecal synthesis here "
            "(see the note on blood below).");
    } else if (c.fractionPercent && c.amountMgL) {
        out.push_back("There is an intrathecal synthesis of " + name + " of " +
                      fixedText(*c.fractionPercent, 0) + " % (" + amountText(*c.amountMgL) + " mg/l).");
    } else {
        out.push_back("The " + name +
                      " quotient lies above its limit; without CSF and serum values the "
                      "intrathecal fraction cannot be given.");
    }
}

void classes(const Findings& f, Sentences& out) {
    for (IgClass cls : {IgClass::IgG, IgClass::IgA, IgClass::IgM, IgClass::Kappa})
        oneClass(f, cls, out);
}

// --- The kappa free light chain index against the laboratory's cut-off.
void kappaIndex(const Findings& f, Sentences& out) {
    if (!f.idx.KAPPA_INDEX)
        return;
    const std::string value = fixedText(*f.idx.KAPPA_INDEX, 1);
    const std::string cutoff = fixedText(f.idx.kappaCutoff, 1);
    if (f.idx.kappaIndexRaised)
        out.push_back("The kappa free light chain index of " + value + " is raised (cut-off " + cutoff +
                      ").");
    else
        out.push_back("The kappa free light chain index of " + value + " is not raised (cut-off " + cutoff +
                      ").");
}

// --- The IgG index; with an impaired barrier the limit curve decides, not the index.
void iggIndex(const Findings& f, Sentences& out) {
    if (!f.idx.IGG_INDEX)
        return;
    const std::string value = fixedText(*f.idx.IGG_INDEX, 2);
    const std::string cutoff = fixedText(kIggIndexCutoff, 1);
    if (f.idx.iggIndexRaised)
        out.push_back("The IgG index of " + value + " is raised (cut-off " + cutoff + ").");
    else
        out.push_back("The IgG index of " + value + " is not raised (cut-off " + cutoff + ").");
    const BarrierGrade g = f.idx.BARRIER;
    if (g == BarrierGrade::Mild || g == BarrierGrade::Moderate || g == BarrierGrade::Severe)
        out.push_back("At this raised albumin quotient the hyperbolic limit, not the IgG index, decides on "
                      "intrathecal IgG synthesis.");
}

// --- Antibody indices: raised (p) and borderline (b) by name. IgM antibodies are left out
//     when blood is suspected.
void antibodyIndices(const Findings& f, Sentences& out) {
    std::vector<std::string> raised, borderline;
    bool anyIndex = false;
    for (std::size_t i = 0; i < kAntibodies.size(); ++i) {
        const Antibody& ab = kAntibodies[i];
        const AntibodyFields fields = AntibodyFields::of(i);
        const double ai = f.record.asDouble(fields.ai);
        if (ai < 0.01 || (ab.igClass == "IgM" && f.idx.bloodSuspected))
            continue;
        anyIndex = true;
        const std::string entry = std::string(ab.caption) + " " + fixedText(ai, 2);
        if (f.record.asBoolean(fields.p))
            raised.push_back(entry);
        else if (f.record.asBoolean(fields.b))
            borderline.push_back(entry);
    }
    if (!raised.empty())
        out.push_back((raised.size() == 1 ? "Raised antibody index: " : "Raised antibody indices: ") +
                      joinNames(raised) + ".");
    if (!borderline.empty())
        out.push_back(
            (borderline.size() == 1 ? "Borderline antibody index: " : "Borderline antibody indices: ") +
            joinNames(borderline) + ".");
    if (anyIndex && raised.empty() && borderline.empty())
        out.push_back("No antibody index is raised.");
}

// --- The MRZ reaction: at least two of the measles, rubella and VZV indices raised.
void mrzReaction(const Findings& f, Sentences& out) {
    if (f.idx.MRZ_REACTION)
        out.push_back("The MRZ reaction is positive (" + std::to_string(f.idx.mrzRaisedCount) +
                      " of the measles, rubella and varicella-zoster indices raised).");
}

std::string_view analyteName(Analyte analyte) {
    switch (analyte) {
    case Analyte::Alb:
        return "albumin";
    case Analyte::IgG:
        return "IgG";
    case Analyte::IgA:
        return "IgA";
    case Analyte::IgM:
        return "IgM";
    case Analyte::VEXA:
        return "kappa free light chains";
    }
    return {};
}

// --- Caveat: quotients typed rather than derived from CSF and serum values.
void typedQuotients(const Findings& f, Sentences& out) {
    std::vector<std::string> typed;
    for (const AnalyteRule& rule : analyteRules()) {
        const bool derived = isPresent(f.record.asDouble(rule.c)) && isPresent(f.record.asDouble(rule.s));
        if (isPresent(f.record.asDouble(rule.q)) && !derived)
            typed.emplace_back(analyteName(rule.analyte));
    }
    if (typed.empty())
        return;
    out.push_back((typed.size() == 1 ? "The quotient of " : "The quotients of ") + joinNames(typed) +
                  (typed.size() == 1 ? " was" : " were") +
                  " entered directly, not derived from CSF and serum values.");
}

// --- Caveat: blood in the sample.
void bloodContamination(const Findings& f, Sentences& out) {
    if (f.idx.bloodSuspected)
        out.push_back(
            "Blood contamination of the CSF is suspected: QIgM lies above its limit while the IgG and "
            "IgA fractions are under 10 %; IgM and the IgM antibody indices are not interpreted.");
}

// --- Caveat: an albumin quotient beyond the diagrams.
void albuminBeyondDiagram(const Findings& f, Sentences& out) {
    if (f.idx.albQ > kDiagramAlbQMax)
        out.push_back(
            "The albumin quotient lies beyond the diagrams (above 150 × 10⁻³); the patient's marker "
            "is not shown in its place.");
}

// --- Caveat: without an age the adult limit of the albumin quotient applies.
void noAge(const Findings& f, Sentences& out) {
    if (!f.idx.ageGiven && f.idx.BARRIER != BarrierGrade::NotAssessed)
        out.push_back("No age is given: the albumin quotient is judged against the adult limit of " +
                      fixedText(f.idx.albAgeLimit, 1) + " × 10⁻³.");
}

// The rules in the order of the text.
constexpr std::array<void (*)(const Findings&, Sentences&), 10> kRules{
    barrier,
    classes,
    kappaIndex,
    iggIndex,
    antibodyIndices,
    mrzReaction,
    typedQuotients,
    bloodContamination,
    albuminBeyondDiagram,
    noAge,
};

} // namespace

std::vector<std::string> interpretationSentences(const Record& record, const ReportIndices& indices) {
    const Findings findings{record, indices};
    Sentences out;
    for (const auto rule : kRules)
        rule(findings, out);
    return out;
}

std::string INTERPRETATION(const Record& record, const ReportIndices& indices) {
    std::string text;
    for (const std::string& sentence : interpretationSentences(record, indices)) {
        if (!text.empty())
            text += ' ';
        text += sentence;
    }
    return text;
}

} // namespace csf
