// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the written interpretation. Each rule looks at the findings of one record and
// adds its sentences; the table at the end of this file gives their order. Numbers: quotients
// and limits × 10⁻³, fractions in % of the CSF concentration, amounts in mg/l.
#include "csf_app/calc/interpretation.h"

#include "csf_app/calc/antibodies.h"
#include "csf_app/calc/quotients.h"
#include "csf_app/calc/report_numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace csf {

namespace {

// The albumin quotient up to which the diagrams place the patient's marker.
constexpr double kDiagramAlbQMax = 150;
// A fraction under this lies within the uncertainty of the method.
constexpr double kMethodErrorPercent = 10;
// Upper normal cell count per µl and the lactate above which a bacterial or fungal cause is
// likely (mmol/l).
constexpr int kNormalCellsMax = 4;
constexpr int kSlightPleocytosisMax = 30;
constexpr double kLactateBacterialAbove = 3.5;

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

// A fraction in whole percent; "under 1 %" rather than "0 %" for a class above its limit.
std::string percentText(double fraction) {
    return fraction < 0.5 ? "under 1 %" : fixedText(fraction, 0) + " %";
}

// "The IgG quotient", "The kappa free light chain quotient".
std::string quotientName(IgClass cls) {
    return cls == IgClass::Kappa ? "The kappa free light chain quotient"
                                 : "The " + std::string(igClassName(cls)) + " quotient";
}

bool isPresentInteger(const Record& record, FieldName field) {
    return !record.isEmpty(field) && record.asInteger(field) > 0;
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

// --- Each class: none, a fraction within the method's uncertainty, or the fraction made
//     inside the CNS and its amount.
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
        return;
    }
    if (cls == IgClass::IgM && f.idx.bloodSuspected) {
        out.push_back("The IgM quotient lies above its limit (intrathecal fraction " +
                      percentText(*c.fractionPercent) + "); see the note on blood below.");
        return;
    }
    const double fraction = *c.fractionPercent;
    if (fraction < kMethodErrorPercent) {
        out.push_back(quotientName(cls) + " lies just above its limit (" + percentText(fraction) +
                      "), within the uncertainty of the method; confirm with oligoclonal bands.");
        return;
    }
    const std::string amount =
        c.amountMgL ? amountText(*c.amountMgL) + " mg/l" : "the amount needs CSF and serum values";
    out.push_back("There is an intrathecal synthesis of " + name + " (intrathecal fraction " +
                  percentText(fraction) + ", " + amount + ").");
}

void classes(const Findings& f, Sentences& out) {
    for (IgClass cls : {IgClass::IgG, IgClass::IgA, IgClass::IgM, IgClass::Kappa})
        oneClass(f, cls, out);
}

// --- The kappa free light chain index against the laboratory's cut-off, and why it may
//     disagree with the limit curve.
void kappaIndex(const Findings& f, Sentences& out) {
    if (!f.idx.KAPPA_INDEX)
        return;
    const bool raised = f.idx.kappaIndexRaised;
    const std::string value = indexText(*f.idx.KAPPA_INDEX, 1, f.idx.kappaCutoff, raised);
    out.push_back("The kappa free light chain index of " + value +
                  (raised ? " is raised" : " is not raised") + " (cut-off " +
                  shortestText(f.idx.kappaCutoff) + ").");
    const ClassFinding& curve = f.idx.of(IgClass::Kappa);
    if (curve.aboveLimit && !raised)
        out.push_back("The kappa quotient lies above its limit curve while the index stays under its "
                      "cut-off, which at this albumin quotient lies above the curve; confirm with "
                      "oligoclonal bands.");
    else if (raised && !curve.aboveLimit)
        out.push_back("The kappa index is raised while the kappa quotient stays under its limit curve, "
                      "which at this low albumin quotient lies above the cut-off; confirm with "
                      "oligoclonal bands.");
}

// --- The IgG index, and why it may disagree with the hyperbolic limit curve.
void iggIndex(const Findings& f, Sentences& out) {
    if (!f.idx.IGG_INDEX)
        return;
    const bool raised = f.idx.iggIndexRaised;
    const std::string value = indexText(*f.idx.IGG_INDEX, 2, kIggIndexCutoff, raised);
    out.push_back("The IgG index of " + value + (raised ? " is raised" : " is not raised") + " (cut-off " +
                  shortestText(kIggIndexCutoff) + ").");
    const bool curve = f.idx.of(IgClass::IgG).aboveLimit;
    if (raised && !curve)
        out.push_back("The IgG index is raised while QIgG stays under its hyperbolic limit curve: the "
                      "normal IgG quotient rises faster than the albumin quotient, which the index "
                      "ignores, so the curve decides: no intrathecal IgG synthesis.");
    else if (curve && !raised)
        out.push_back("QIgG lies above its hyperbolic limit curve although the IgG index is not raised: "
                      "at this albumin quotient the curve is the more sensitive criterion and decides.");
}

// --- Antibody indices: every raised (p) and borderline (b) index by name.
void antibodyIndices(const Findings& f, Sentences& out) {
    std::vector<std::string> raised, borderline;
    bool anyIndex = false;
    for (std::size_t i = 0; i < kAntibodies.size(); ++i) {
        const AntibodyFields fields = AntibodyFields::of(i);
        const double ai = f.record.asDouble(fields.ai);
        if (ai < 0.01)
            continue;
        anyIndex = true;
        const std::string entry = std::string(antibodyReportName(i)) + " " + fixedText(ai, 2);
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

// --- The MRZ reaction: at least two of the measles, rubella and VZV indices raised, judged
//     only when at least two of them were determined.
void mrzReaction(const Findings& f, Sentences& out) {
    const ReportIndices& idx = f.idx;
    if (!idx.mrzTested) {
        if (idx.mrzTestedCount == 1)
            out.push_back("The MRZ reaction cannot be judged: only one of the measles, rubella and VZV "
                          "indices was determined.");
        return;
    }
    std::vector<std::string> borderline;
    for (std::size_t i = 0; i < 3; ++i)
        if (f.record.asBoolean(AntibodyFields::of(i).b))
            borderline.emplace_back(antibodyReportName(i));
    std::string detail;
    if (idx.MRZ_REACTION)
        detail = std::to_string(idx.mrzRaisedCount) + " of the measles, rubella and VZV indices raised";
    if (!borderline.empty())
        detail += (detail.empty() ? "" : "; ") + joinNames(borderline) + " borderline";
    out.push_back(std::string("The MRZ reaction is ") + (idx.MRZ_REACTION ? "positive" : "negative") +
                  (detail.empty() ? "" : " (" + detail + ")") + ".");
}

// --- Cells, lactate and total protein, when they were measured.
void cellsLactateProtein(const Findings& f, Sentences& out) {
    if (isPresentInteger(f.record, "Cell_Count")) {
        const int cells = f.record.asInteger("Cell_Count");
        if (cells > kNormalCellsMax)
            out.push_back(std::string(cells <= kSlightPleocytosisMax ? "There is a slight pleocytosis of "
                                                                     : "There is a pleocytosis of ") +
                          std::to_string(cells) + "/µl (normal up to " + std::to_string(kNormalCellsMax) +
                          "/µl).");
        else
            out.push_back("The cell count of " + std::to_string(cells) + "/µl is normal.");
    }
    const double lactate = f.record.asDouble("Lactat");
    if (isPresent(lactate)) {
        if (lactate > kLactateBacterialAbove)
            out.push_back("The lactate of " + fixedText(lactate, 1) +
                          " mmol/l lies above 3.5 mmol/l, which argues for a bacterial or fungal cause.");
        else
            out.push_back("The lactate of " + fixedText(lactate, 1) +
                          " mmol/l does not reach 3.5 mmol/l; its normal values depend on age and rise "
                          "slowly in adults.");
    }
    if (isPresentInteger(f.record, "TP"))
        out.push_back("Total protein " + std::to_string(f.record.asInteger("TP")) +
                      " mg/l; the albumin quotient, not the total protein, grades the barrier function.");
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

// --- Caveat: blood in the sample, or that it cannot be seen in an IgM synthesis.
void blood(const Findings& f, Sentences& out) {
    if (f.idx.bloodSuspected)
        out.push_back(
            "If the puncture was bloody, blood could explain the raised IgM quotient, whose excess over "
            "its limit does not exceed the IgA quotient; check the erythrocyte count. An isolated IgM "
            "response is also typical of early neuroborreliosis and of IgM-producing lymphoma.");
    else if (f.idx.of(IgClass::IgM).aboveLimit)
        out.push_back("Bloody CSF cannot be recognised from the quotients; without an erythrocyte count a "
                      "bloody tap is not excluded.");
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
constexpr std::array<void (*)(const Findings&, Sentences&), 11> kRules{
    barrier,
    classes,
    kappaIndex,
    iggIndex,
    antibodyIndices,
    mrzReaction,
    cellsLactateProtein,
    typedQuotients,
    blood,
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

std::string_view antibodyReportName(std::size_t position) {
    return kAntibodies.at(position).name;
}

std::string indexText(double value, int decimals, double cutoff, bool raised) {
    constexpr int kMostDecimals = 4;
    std::string text = fixedText(value, decimals);
    const auto readsAsCutoff = [&] {
        double shown = 0;
        std::from_chars(text.data(), text.data() + text.size(), shown);
        return shown <= cutoff;
    };
    while (raised && decimals < kMostDecimals && readsAsCutoff())
        text = fixedText(value, ++decimals);
    return text;
}

} // namespace csf
