// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the written interpretation. Each rule looks at the findings of one record and
// adds its sentences; the table at the end of this file gives their order. Numbers: quotients
// and limits × 10⁻³, fractions in % of the CSF concentration, amounts in mg/l.
#include "csf_app/calc/interpretation.h"

#include "csf_app/calc/age_norms.h"
#include "csf_app/calc/albumin_check.h"
#include "csf_app/calc/antibodies.h"
#include "csf_app/calc/quotients.h"
#include "csf_app/calc/report_numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <utility>

namespace csf {

namespace {

// The albumin quotient up to which the diagrams place the patient's marker.
constexpr double kDiagramAlbQMax = 150;
// A fraction under this lies within the uncertainty of the method.
constexpr double kMethodErrorPercent = 10;
// Counts up to this many times the upper normal are a slight pleocytosis.
constexpr int kSlightPleocytosisMax = 30;
// Antibody indices above this are classed raised (p); the smallest one written as a number.
constexpr double kRaisedIndexAbove = 1.6;
constexpr double kLeastWrittenIndex = 0.01;
constexpr int kMostDecimals = 4;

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

// A value and its limit with one decimal, or with more when the two would read alike while
// they differ: "7.30" and "7.27", not "7.3" and "7.3".
std::pair<std::string, std::string> valueAndLimitText(double value, double limit) {
    int decimals = 1;
    std::string v = fixedText(value, decimals), l = fixedText(limit, decimals);
    while (v == l && value != limit && decimals < kMostDecimals) {
        ++decimals;
        v = fixedText(value, decimals);
        l = fixedText(limit, decimals);
    }
    return {v, l};
}

std::string withTheLimits(const ReportIndices& idx) {
    const auto [albQ, limit] = valueAndLimitText(idx.albQ, idx.albAgeLimit);
    return "(QAlb " + albQ + " × 10⁻³, age limit " + limit + " × 10⁻³)";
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

// A raised kappa index beside a kappa quotient under its curve is told in one sentence.
bool kappaIndexWithoutCurve(const ReportIndices& idx) {
    return idx.kappaIndexRaised && idx.of(IgClass::Kappa).measured && !idx.of(IgClass::Kappa).aboveLimit;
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

// A count with a space between thousands: "12 345".
std::string countText(double count) {
    const std::string digits = fixedText(count, 0);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ' ';
        text += digits[i];
    }
    return text;
}

// An estimated count to two significant digits: "55 000", "5 900".
std::string roundedCount(double count) {
    if (!(count >= 1))
        return "1";
    const double scale = std::pow(10.0, std::max(0.0, std::floor(std::log10(count)) - 1));
    return countText(std::round(count / scale) * scale);
}

// A class above its limit beside the blood of the counted erythrocytes: the share of the
// quotient the blood brings, and what is left above the limit without it.
void withCountedBlood(const Findings& f, IgClass cls, Sentences& out) {
    const ClassFinding& c = f.idx.of(cls);
    const std::string name(igClassName(cls));
    const std::string share = "about " + percentText(*c.bloodSharePercent) + " of the quotient at " +
                              countText(*f.idx.erythrocytes) + " erythrocytes/µl";
    const double left = *c.fractionWithoutBlood;
    if (left == 0) {
        out.push_back(quotientName(cls) + " lies above its limit (intrathecal fraction " +
                      percentText(*c.fractionPercent) + "), but the blood brings " + share +
                      ", enough to explain the excess: no intrathecal synthesis of " + name + " is shown.");
        return;
    }
    if (left < kMethodErrorPercent) {
        out.push_back(quotientName(cls) + " lies above its limit (intrathecal fraction " +
                      percentText(*c.fractionPercent) + "); without the blood-derived share (" + share +
                      ") only " + percentText(left) + " remain, within the uncertainty of the method.");
        return;
    }
    const std::string amount =
        c.amountMgL ? ", " + amountText(*c.amountMgL) + " mg/l made within the CNS" : "";
    out.push_back("There is an intrathecal synthesis of " + name + " (intrathecal fraction " +
                  percentText(*c.fractionPercent) + amount + "); without the blood-derived share (" + share +
                  ") the fraction is " + percentText(left) + ".");
}

// --- Each class: none, a fraction within the method's uncertainty, a fraction blood could
//     have produced, or the fraction made inside the CNS and its amount.
void oneClass(const Findings& f, IgClass cls, Sentences& out) {
    const ClassFinding& c = f.idx.of(cls);
    const std::string name(igClassName(cls));
    if (!c.aboveLimit) {
        if (cls != IgClass::Kappa || !kappaIndexWithoutCurve(f.idx))
            out.push_back("There is no intrathecal synthesis of " + name + ".");
        return;
    }
    const double fraction = *c.fractionPercent;
    if (cls != IgClass::Kappa && f.idx.erythrocytes && *f.idx.erythrocytes > 0) {
        withCountedBlood(f, cls, out);
        return;
    }
    if (fraction < kMethodErrorPercent) {
        out.push_back(quotientName(cls) + " lies just above its limit (" + percentText(fraction) +
                      "), within the uncertainty of the method" +
                      (cls == IgClass::IgG ? "; confirm with oligoclonal bands." : "."));
        return;
    }
    if (cls != IgClass::Kappa && f.idx.bloodSuspected) {
        out.push_back(quotientName(cls) + " lies above its limit (intrathecal fraction " +
                      percentText(fraction) +
                      "), which blood in the sample can produce: an intrathecal synthesis of " + name +
                      " only if the CSF is free of blood (see the note on blood below).");
        return;
    }
    const std::string amount = c.amountMgL ? amountText(*c.amountMgL) + " mg/l made within the CNS"
                                           : "the amount needs CSF and serum values";
    out.push_back("There is an intrathecal synthesis of " + name + " (intrathecal fraction " +
                  percentText(fraction) + ", " + amount + ").");
}

void classes(const Findings& f, Sentences& out) {
    std::vector<std::string> notMeasured;
    for (IgClass cls : {IgClass::IgG, IgClass::IgA, IgClass::IgM, IgClass::Kappa}) {
        if (f.idx.of(cls).measured)
            oneClass(f, cls, out);
        else if (cls != IgClass::Kappa && f.idx.BARRIER != BarrierGrade::NotAssessed)
            notMeasured.emplace_back(igClassName(cls));
    }
    if (!notMeasured.empty())
        out.push_back(joinNames(notMeasured) + (notMeasured.size() == 1 ? " was" : " were") +
                      " not measured.");
}

// --- The kappa free light chain index against the laboratory's cut-off, and why it may
//     disagree with the limit curve.
void kappaIndex(const Findings& f, Sentences& out) {
    if (!f.idx.KAPPA_INDEX)
        return;
    const bool raised = f.idx.kappaIndexRaised;
    const std::string value = indexText(*f.idx.KAPPA_INDEX, 1, f.idx.kappaCutoff, raised);
    const std::string cutoff = shortestText(f.idx.kappaCutoff);
    if (kappaIndexWithoutCurve(f.idx)) {
        out.push_back("The kappa free light chain index of " + value + " is raised (cut-off " + cutoff +
                      ") while the kappa quotient stays under its limit curve, which at this low albumin "
                      "quotient lies above the cut-off, so the curve shows no intrathecal fraction; "
                      "confirm with oligoclonal bands.");
        return;
    }
    out.push_back("The kappa free light chain index of " + value +
                  (raised ? " is raised" : " is not raised") + " (cut-off " + cutoff + ").");
    if (f.idx.of(IgClass::Kappa).aboveLimit && !raised)
        out.push_back("The kappa quotient lies above its limit curve while the index stays under its "
                      "cut-off, which at this albumin quotient lies above the curve; confirm with "
                      "oligoclonal bands.");
}

// --- The IgG index, and why it may disagree with the hyperbolic limit curve.
void iggIndex(const Findings& f, Sentences& out) {
    if (!f.idx.IGG_INDEX)
        return;
    const ReportIndices& idx = f.idx;
    if (idx.iggIndexCurveDecides) {
        out.push_back("The IgG index of " + iggIndexText(idx) +
                      " is not judged above the albumin age limit: there the normal IgG quotient rises "
                      "faster than the albumin quotient, so the hyperbolic limit curve decides.");
        return;
    }
    const bool raised = idx.iggIndexRaised;
    const std::string value = indexText(*idx.IGG_INDEX, 2, kIggIndexCutoff, raised);
    out.push_back("The IgG index of " + value + (raised ? " is raised" : " is not raised") + " (cut-off " +
                  shortestText(kIggIndexCutoff) + ").");
    const ClassFinding& igg = idx.of(IgClass::IgG);
    const bool synthesis =
        igg.aboveLimit && !idx.bloodSuspected && *igg.fractionPercent >= kMethodErrorPercent;
    if (raised && !igg.aboveLimit)
        out.push_back("The IgG index is raised while QIgG stays under its hyperbolic limit curve: the "
                      "normal IgG quotient rises faster than the albumin quotient, which the index "
                      "ignores, so the curve decides: no intrathecal IgG synthesis.");
    else if (synthesis && !raised)
        out.push_back("QIgG lies above its hyperbolic limit curve although the IgG index is not raised: "
                      "at this albumin quotient the curve is the more sensitive criterion and decides.");
}

// An antibody index as the report writes it: "< 0.01" below the smallest written value, and a
// raised index never reading as its cut-off.
std::string antibodyIndexText(double ai, bool raised) {
    if (ai < kLeastWrittenIndex)
        return "< 0.01";
    return sideOfThresholdText(ai, 2, kRaisedIndexAbove, raised);
}

// --- Antibody indices: every raised (p) and borderline (b) index by name.
void antibodyIndices(const Findings& f, Sentences& out) {
    std::vector<std::string> raised, borderline;
    bool anyIndex = false, igmIndexUp = false;
    for (std::size_t i = 0; i < kAntibodies.size(); ++i) {
        const AntibodyFields fields = AntibodyFields::of(i);
        const double ai = f.record.asDouble(fields.ai);
        if (!(ai > 0))
            continue;
        anyIndex = true;
        const bool p = f.record.asBoolean(fields.p), b = f.record.asBoolean(fields.b);
        const std::string entry = std::string(antibodyReportName(i)) + " " + antibodyIndexText(ai, p);
        if (p)
            raised.push_back(entry);
        else if (b)
            borderline.push_back(entry);
        igmIndexUp = igmIndexUp || ((p || b) && kAntibodies[i].igClass == "IgM");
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
    const ClassFinding& igm = f.idx.of(IgClass::IgM);
    const bool bloodExplainsIgm = f.idx.erythrocytes ? igm.aboveLimit && *igm.fractionWithoutBlood == 0
                                                     : f.idx.bloodSuspected && igm.aboveLimit;
    if (igmIndexUp && bloodExplainsIgm)
        out.push_back("An IgM-class index is formed against the IgM limit while QIgM lies above it, so blood "
                      "in the sample raises it as well: it cannot be interpreted unless the CSF is free of "
                      "blood.");
}

// "VZV was not tested", "rubella and VZV were not tested".
std::string untestedMrz(const ReportIndices& idx) {
    static constexpr std::array<std::string_view, 3> kNames{"measles", "rubella", "VZV"};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 3; ++i)
        if (!idx.mrzComputed[i])
            names.emplace_back(kNames[i]);
    return joinNames(names) + (names.size() == 1 ? " was" : " were") + " not tested";
}

// --- The MRZ reaction: positive with at least two of the measles, rubella and VZV indices
//     raised; not conclusive while the untested ones could still make two.
void mrzReaction(const Findings& f, Sentences& out) {
    const ReportIndices& idx = f.idx;
    if (idx.mrz == MrzReaction::NotTested)
        return;
    std::vector<std::string> borderline;
    for (std::size_t i = 0; i < 3; ++i)
        if (f.record.asBoolean(AntibodyFields::of(i).b))
            borderline.emplace_back(antibodyReportName(i));
    std::string detail;
    if (idx.mrzRaisedCount > 0)
        detail = std::to_string(idx.mrzRaisedCount) + " of the measles, rubella and VZV indices raised";
    if (!borderline.empty())
        detail += (detail.empty() ? "" : "; ") + joinNames(borderline) + " borderline";
    const std::string reaction =
        idx.mrz == MrzReaction::NotConclusive ? "not conclusive: " + untestedMrz(idx) : mrzReactionText(idx);
    out.push_back("The MRZ reaction is " + reaction + (detail.empty() ? "" : " (" + detail + ")") + ".");
}

// "(normal up to 4/µl in adults)", "(up to 2.2 mmol/l in adults)".
std::string normText(const AgeNorm& norm, const std::string& value) {
    return "up to " + value + " in " + std::string(norm.group);
}

// --- Cells and lactate against the norms of the patient's age.
void cellsAndLactate(const Findings& f, Sentences& out) {
    const NormAge& age = f.idx.normAge;
    if (isPresentInteger(f.record, "Cell_Count")) {
        const int cells = f.record.asInteger("Cell_Count");
        const AgeNorm norm = cellCountNorm(age);
        const std::string bound = normText(norm, fixedText(norm.upperNormal, 0) + "/µl");
        if (cells > norm.upperNormal)
            out.push_back(std::string(cells <= kSlightPleocytosisMax ? "There is a slight pleocytosis of "
                                                                     : "There is a pleocytosis of ") +
                          std::to_string(cells) + "/µl (normal " + bound + ").");
        else
            out.push_back("The cell count of " + std::to_string(cells) + "/µl is normal (" + bound + ").");
    }
    const double lactate = f.record.asDouble(kLactateField);
    if (!isPresent(lactate))
        return;
    const AgeNorm norm = lactateNorm(age);
    const bool raised = decimalRatioAbove(lactate, 1, norm.upperNormal);
    const bool bacterial =
        !inLactateNewbornPeriod(age) && decimalRatioAbove(lactate, 1, kLactateBacterialAbove);
    const std::string bound = normText(norm, fixedText(norm.upperNormal, 1) + " mmol/l");
    // Written so that it reads on the side of the threshold the sentence names.
    const std::string value =
        "The lactate of " +
        sideOfThresholdText(lactate, 1, bacterial ? kLactateBacterialAbove : norm.upperNormal,
                            bacterial || raised) +
        " mmol/l";
    if (bacterial)
        out.push_back(value +
                      " lies above 3.5 mmol/l, which argues for a bacterial or fungal cause (normal " +
                      bound + ").");
    else if (raised)
        out.push_back(value + " is raised (normal " + bound + ")" +
                      (inLactateNewbornPeriod(age) ? "."
                                                   : "; it does not exceed 3.5 mmol/l, above which a "
                                                     "bacterial or fungal cause is likely."));
    else
        out.push_back(value + " is normal (" + bound + ").");
}

// --- Total protein, when there is no albumin quotient to grade the barrier.
void totalProtein(const Findings& f, Sentences& out) {
    if (isPresentInteger(f.record, "TP") && f.idx.BARRIER == BarrierGrade::NotAssessed)
        out.push_back("Total protein " + std::to_string(f.record.asInteger("TP")) +
                      " mg/l; the barrier function is graded by the albumin quotient, which is missing.");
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

// --- Caveat: blood in the sample, or that blood alone cannot give the pattern.
void blood(const Findings& f, Sentences& out) {
    const ReportIndices& idx = f.idx;
    const bool anyAbove =
        idx.of(IgClass::IgG).aboveLimit || idx.of(IgClass::IgA).aboveLimit || idx.of(IgClass::IgM).aboveLimit;
    if (!anyAbove)
        return;
    const bool allMeasured =
        idx.of(IgClass::IgG).measured && idx.of(IgClass::IgA).measured && idx.of(IgClass::IgM).measured;
    if (!allMeasured)
        return;
    if (idx.erythrocytes) {
        out.push_back(
            *idx.erythrocytes == 0
                ? std::string("The CSF holds no erythrocytes: blood does not explain the raised quotients.")
                : "The erythrocyte count of " + countText(*idx.erythrocytes) + "/µl brings about " +
                      fixedText(idx.bloodAmountFromCount, 2) +
                      " × 10⁻³ to every quotient (blood assumed at 5 million erythrocytes/µl and a "
                      "haematocrit of 45 %).");
        return;
    }
    if (!idx.bloodSuspected) {
        out.push_back("Blood in the sample alone cannot produce this pattern of quotients.");
        return;
    }
    out.push_back("Blood in the sample can produce this pattern: admixed serum raises the quotients of all "
                  "classes by the same amount, IgM most relative to its limit, and raises IgM-class "
                  "antibody indices while QIgM lies above its limit. It would take at least about " +
                  roundedCount(erythrocytesForQuotientAmount(idx.bloodAmountMin)) +
                  " erythrocytes/µl (blood assumed at 5 million erythrocytes/µl and a haematocrit of 45 %). "
                  "Without an erythrocyte count an intrathecal synthesis is not proven; check the "
                  "erythrocyte count or repeat the puncture.");
    if (!idx.of(IgClass::IgG).aboveLimit && !idx.of(IgClass::IgA).aboveLimit)
        out.push_back(
            "An isolated IgM response is also typical of early neuroborreliosis and of IgM-producing "
            "lymphoma.");
}

// --- Caveat: the limits are those of lumbar CSF.
void samplingSite(const Findings& f, Sentences& out) {
    static constexpr std::array<std::string_view, 3> kSites{"a suboccipital puncture", "a ventricular sample",
                                                            "a site other than a lumbar puncture"};
    const int site = f.record.asInteger(kSamplingSiteField);
    if (site >= static_cast<int>(PunctureSite::CP) && site <= static_cast<int>(PunctureSite::andere))
        out.push_back("The CSF is from " + std::string(kSites[site - 1]) +
                      "; every limit here is that of lumbar CSF.");
}

// --- Caveat: an albumin quotient beyond the diagrams.
void albuminBeyondDiagram(const Findings& f, Sentences& out) {
    if (f.idx.albQ > kDiagramAlbQMax)
        out.push_back(
            "The albumin quotient lies beyond the diagrams (above 150 × 10⁻³); the patient's marker "
            "is not shown in its place.");
}

// --- Caveat: without an age the adult limits apply.
void noAge(const Findings& f, Sentences& out) {
    if (f.idx.ageGiven)
        return;
    const bool cellsOrLactate =
        isPresentInteger(f.record, "Cell_Count") || isPresent(f.record.asDouble(kLactateField));
    if (f.idx.BARRIER != BarrierGrade::NotAssessed)
        out.push_back("No age is given: the albumin quotient is judged against the adult limit of " +
                      fixedText(f.idx.albAgeLimit, 1) + " × 10⁻³" +
                      (cellsOrLactate ? ", cells and lactate against adult values." : "."));
    else if (cellsOrLactate)
        out.push_back("No age is given: cells and lactate are judged against adult values.");
}

// The rules in the order of the text.
constexpr std::array<void (*)(const Findings&, Sentences&), 13> kRules{
    barrier,         classes,      kappaIndex,     iggIndex, antibodyIndices, mrzReaction,
    cellsAndLactate, totalProtein, typedQuotients, blood,    samplingSite,    albuminBeyondDiagram,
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
    return sideOfThresholdText(value, decimals, cutoff, raised);
}

std::string iggIndexText(const ReportIndices& indices) {
    if (!indices.IGG_INDEX)
        return {};
    // Where the curve decides, the index is compared with nothing: two decimals say enough.
    if (indices.iggIndexCurveDecides)
        return fixedText(*indices.IGG_INDEX, 2);
    return indexText(*indices.IGG_INDEX, 2, kIggIndexCutoff, indices.iggIndexRaised);
}

} // namespace csf
