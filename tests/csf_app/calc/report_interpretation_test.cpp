// SPDX-License-Identifier: GPL-3.0-or-later
// The written interpretation: one row a pattern, with the key findings it must give and the
// sentence fragments that decide it, and the fragments that must not appear.
#include "csf_app/calc/interpretation.h"
#include "csf_app/calc/recalculation.h"
#include "csf_app/calc/report_indices.h"
#include "tests/support/example_case_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace csf {
namespace {

struct Values {
    int age = 0;
    double albC = 0, albS = 0, iggC = 0, iggS = 0, igaC = 0, igaS = 0, igmC = 0, igmS = 0, kappaC = 0,
           kappaS = 0;
};

Record recordOf(const Values& v, const std::function<void(Record&)>& extra = {}) {
    Record r;
    r.setInteger("AGE", v.age);
    const struct {
        FieldName name;
        double value;
    } fields[] = {
        {"ALB_C", v.albC}, {"ALB_S", v.albS}, {"IGG_C", v.iggC}, {"IGG_S", v.iggS},    {"IGA_C", v.igaC},
        {"IGA_S", v.igaS}, {"IGM_C", v.igmC}, {"IGM_S", v.igmS}, {"VEXA_C", v.kappaC}, {"VEXA_S", v.kappaS},
    };
    for (const auto& [name, value] : fields)
        r.setDouble(name, value);
    if (extra)
        extra(r);
    recalc_Datensatz(r, true);
    return r;
}

Record exampleCase(int i) {
    Record r;
    copyExample(test::exampleCases()[i], r);
    recalc_Datensatz(r, true);
    return r;
}

// Born on 2024-01-01 and sampled on the given date; the typed AGE says 30 years and must lose.
std::function<void(Record&)> sampledOn(const char* date) {
    return [date](Record& r) {
        r.setValue("Geburtsdatum", parseDate("2024-01-01"));
        r.setValue("SAMPLE_DATE", parseDate(date));
        r.setInteger("AGE", 30);
    };
}

// The neuroborreliosis patient of the teaching texts: isolated IgM with a raised Borrelia
// IgM index.
Record neuroborreliosis() {
    return recordOf({55, 580, 40, 102, 10, 13.6, 2, 7.8, 1}, [](Record& r) {
        r.setDouble("Borrelia_IgM_QSpec", 10.7);
        r.setDouble("Borrelia_IgG_QSpec", 15.3);
    });
}

struct Expected {
    BarrierGrade barrier;
    bool blood = false;
    std::string_view mrz = "not tested";
};

struct InterpretationCase {
    const char* name;
    std::function<Record()> record;
    Expected expected;
    std::vector<std::string> contains;
    std::vector<std::string> absent = {};
};

std::vector<InterpretationCase> interpretationCases() {
    return {
        {"Normal",
         [] {
             return recordOf({40, 200, 45, 20, 10, 2, 2, 0.3, 1, 0.1, 12});
         },
         {BarrierGrade::Normal},
         {"The blood-CSF barrier function is normal (QAlb 4.4 × 10⁻³, age limit 6.7 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "There is no intrathecal synthesis of IgM.",
          "The kappa free light chain index of 1.9 is not raised (cut-off 6.1).",
          "The IgG index of 0.45 is not raised (cut-off 0.7)."},
         {"MRZ", "bloody", "erythrocyte"}},
        {"BarrierOnly",
         [] { return exampleCase(1); },
         {BarrierGrade::Moderate, false, "negative"},
         {"moderately impaired (QAlb 14.6 × 10⁻³, age limit 8.0 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "The MRZ reaction is negative.",
          "The cell count of 4/µl is normal (up to 4/µl in adults).",
          "The lactate of 1.8 mmol/l is normal (up to 2.2 mmol/l in adults)."},
         {"IgG index is raised", "pleocytosis"}},
        {"IgGSynthesis",
         [] {
             return recordOf({35, 200, 45, 60, 10, 2, 2, 0.3, 1});
         },
         {BarrierGrade::Normal},
         {"There is an intrathecal synthesis of IgG (intrathecal fraction 50 %, 30.2 mg/l made within the "
          "CNS).",
          "The IgG index of 1.36 is raised (cut-off 0.7)."},
         {"curve"}},
        {"ThreeClasses",
         [] {
             return recordOf({50, 220, 45, 90, 10, 10, 2, 5, 1, 5, 10});
         },
         {BarrierGrade::Normal},
         {"There is an intrathecal synthesis of IgG (intrathecal fraction 63 %, 56.9 mg/l made within the "
          "CNS).",
          "There is an intrathecal synthesis of IgA (intrathecal fraction 58 %, 5.8 mg/l made within the "
          "CNS).",
          "There is an intrathecal synthesis of IgM (intrathecal fraction 82 %, 4.1 mg/l made within the "
          "CNS).",
          "Blood in the sample alone cannot produce this pattern of quotients."},
         {"Blood in the sample can produce"}},
        {"MrzPositive",
         [] { return exampleCase(4); },
         {BarrierGrade::Normal, false, "positive"},
         {"Raised antibody indices: Measles 3.87, Rubella 5.19 and VZV 2.75.",
          "The MRZ reaction is positive (3 of the measles, rubella and VZV indices raised).",
          "There is a slight pleocytosis of 5/µl (normal up to 4/µl in adults)."},
         {"MEASLES"}},
        {"MrzOneIndexOnly",
         [] {
             return recordOf({40, 200, 45, 20, 10}, [](Record& r) { r.setDouble("MEASLES_QSpec", 6); });
         },
         {BarrierGrade::Normal, false, "not conclusive (rubella and VZV not tested)"},
         {"The MRZ reaction is not conclusive: rubella and VZV were not tested (1 of the measles, rubella "
          "and VZV indices raised).",
          "Raised antibody index: Measles", "IgA and IgM were not measured."},
         {"MRZ reaction is negative", "IgA was not measured"}},
        {"BloodyTap",
         [] {
             return recordOf({50, 220, 45, 30, 12, 4, 2.5, 2, 1.4},
                             [](Record& r) { r.setDouble("HSV_QSpec", 3.6); });
         },
         {BarrierGrade::Normal, true},
         {"The IgM quotient lies above its limit (intrathecal fraction 34 %), which blood in the sample can "
          "produce: an intrathecal synthesis of IgM only if the CSF is free of blood",
          "Borderline antibody index: HSV 1.44.",
          "Blood in the sample can produce this pattern: admixed serum raises the quotients of all classes",
          "It would take at least about 5 900 erythrocytes/µl", "check the erythrocyte count",
          "An isolated IgM response is also typical of early neuroborreliosis and of IgM-producing "
          "lymphoma."},
         {"Blood contamination of the CSF is suspected", "not interpreted"}},
        {"IsolatedIgmNeuroborreliosis",
         neuroborreliosis,
         // Blood of some 50 000 erythrocytes/µl could produce the isolated IgM and its raised index,
         // so without a count the synthesis is conditional.
         {BarrierGrade::Moderate, true},
         {"The IgM quotient lies above its limit (intrathecal fraction 35 %), which blood in the sample can "
          "produce",
          "Raised antibody index: Borrelia (IgM) 2.11.",
          "An IgM-class index is formed against the IgM limit while QIgM lies above it, so blood in the "
          "sample raises it as well",
          "An isolated IgM response is also typical of early neuroborreliosis"},
         {"There is an intrathecal synthesis of IgM"}},
        {"IgmLymphoma",
         [] {
             return recordOf({65, 270, 45, 30, 12, 3, 2.5, 6, 1});
         },
         {BarrierGrade::Normal},
         {"There is an intrathecal synthesis of IgM (intrathecal fraction 79 %, 4.7 mg/l made within the "
          "CNS).",
          "Blood in the sample alone cannot produce this pattern of quotients."},
         {"Blood in the sample can produce"}},
        {"InfantTenDaysByDates",
         [] {
             return recordOf({0, 120, 10}, sampledOn("2024-01-11"));
         },
         {BarrierGrade::Normal},
         {"The blood-CSF barrier function is normal (QAlb 12.0 × 10⁻³, age limit 28.0 × 10⁻³)."},
         {"No age is given", "age limit 6.0"}},
        {"InfantTwoMonthsByDates",
         [] {
             return recordOf({0, 120, 10}, sampledOn("2024-03-02"));
         },
         {BarrierGrade::Normal},
         {"The blood-CSF barrier function is normal (QAlb 12.0 × 10⁻³, age limit 15.0 × 10⁻³)."}},
        {"InfantFourMonthsByDates",
         [] {
             return recordOf({0, 120, 10}, sampledOn("2024-05-01"));
         },
         {BarrierGrade::Mild},
         {"The blood-CSF barrier function is mildly impaired (QAlb 12.0 × 10⁻³, age limit 10.0 × 10⁻³)."}},
        {"ExactCutoffs",
         [] {
             return recordOf({40, 135, 45, 25.2, 12, 0, 0, 0, 0, 0.366, 20});
         },
         {BarrierGrade::Normal},
         {"The kappa free light chain index of 6.1 is not raised (cut-off 6.1).",
          "The IgG index of 0.70 is not raised (cut-off 0.7).",
          "The kappa quotient lies above its limit curve while the index stays under its cut-off"},
         {"is raised"}},
        {"FractionWithinMethodError",
         [] {
             return recordOf({50, 220, 45, 43.2, 12});
         },
         {BarrierGrade::Normal},
         {"The IgG quotient lies just above its limit (8 %), within the uncertainty of the method; confirm "
          "with oligoclonal bands.",
          "The IgG index of 0.75 is raised (cut-off 0.7)."},
         {"intrathecal synthesis of IgG", "curve"}},
        {"Example4KappaCurveWithoutIndex",
         [] { return exampleCase(3); },
         {BarrierGrade::Normal, false, "negative"},
         {"There is an intrathecal synthesis of kappa free light chains (intrathecal fraction 32 %, 0.08 "
          "mg/l made within the CNS).",
          "The kappa quotient lies above its limit curve while the index stays under its cut-off",
          "Raised antibody indices: Borrelia (IgG) 2.11 and Borrelia (IgM) 17.02."}},
        {"TypedQuotientAboveLimit",
         [] {
             return recordOf({}, [](Record& r) {
                 r.setDouble("ALB_Q", 5);
                 r.setDouble("IGG_Q", 6);
             });
         },
         {BarrierGrade::Normal},
         {"There is an intrathecal synthesis of IgG (intrathecal fraction 42 %, the amount needs CSF and "
          "serum values).",
          "The quotients of albumin and IgG were entered directly",
          "No age is given: the albumin quotient is judged against the adult limit of 8.0 × 10⁻³."},
         {"cannot be given"}},
        {"BacterialMeningitis",
         [] { return exampleCase(2); },
         {BarrierGrade::Moderate, false, "negative"},
         {"There is a pleocytosis of 1500/µl (normal up to 4/µl in adults).",
          "The lactate of 4.8 mmol/l lies above 3.5 mmol/l, which argues for a bacterial or fungal cause "
          "(normal up to 2.2 mmol/l in adults)."},
         {"cell count of 4/µl", "Total protein"}},
        // Native values plus some 27 000 erythrocytes/µl: identical quotients with and without a
        // Borrelia IgM QSpec whose true index is 1. Blood raises the IgM index as well.
        {"BloodRaisesTheQuotientsWithoutAnIndex",
         [] {
             return recordOf({50, 320, 40, 55, 10, 8.2, 2, 3.4, 1});
         },
         {BarrierGrade::Mild, true},
         {"The IgM quotient lies above its limit (intrathecal fraction", "only if the CSF is free of blood",
          "Blood in the sample can produce this pattern"},
         {"There is an intrathecal synthesis of IgM", "Blood in the sample alone cannot"}},
        {"BloodRaisesTheIgmIndexToo",
         [] {
             return recordOf({50, 320, 40, 55, 10, 8.2, 2, 3.4, 1},
                             [](Record& r) { r.setDouble("Borrelia_IgM_QSpec", 3.4); });
         },
         {BarrierGrade::Mild, true},
         {"only if the CSF is free of blood", "Raised antibody index: Borrelia (IgM)",
          "An IgM-class index is formed against the IgM limit while QIgM lies above it, so blood in the "
          "sample raises it as well: it cannot be interpreted unless the CSF is free of blood."},
         {"There is an intrathecal synthesis of IgM", "pushes antibody indices towards 1"}},
        // The subarachnoid haemorrhage of the teaching text, 120 000 erythrocytes/µl: an IgA
        // fraction above 10 % does not switch the blood check off.
        {"HeavyBloodSah2a",
         [] {
             return recordOf({54, 768, 40, 162, 10, 29.2, 2, 13.7, 1},
                             [](Record& r) { r.setDouble("Borrelia_IgM_QSpec", 13.7); });
         },
         {BarrierGrade::Moderate, true},
         {"The IgA quotient lies above its limit (intrathecal fraction 1",
          "an intrathecal synthesis of IgA only if the CSF is free of blood",
          "an intrathecal synthesis of IgM only if the CSF is free of blood", "Borrelia (IgM) 1.78",
          "cannot be interpreted unless the CSF is free of blood"},
         {"There is an intrathecal synthesis of IgA", "There is an intrathecal synthesis of IgM",
          "isolated IgM"}},
        // Patient 1 of the teaching text: a traumatic puncture with 12 000 erythrocytes/µl.
        {"TraumaticPunctureTeachingPatient",
         [] {
             return recordOf({35, 252, 40, 38, 10, 4.8, 2, 1.7, 1});
         },
         {BarrierGrade::Normal, true},
         {"an intrathecal synthesis of IgM only if the CSF is free of blood"},
         {"There is an intrathecal synthesis of IgM"}},
        // Ten days old: 12 cells/µl and lactate 3.9 mmol/l are normal for the age.
        {"NewbornCellsAndLactate",
         [] {
             return recordOf({0, 120, 10}, [](Record& r) {
                 sampledOn("2024-01-11")(r);
                 r.setInteger("Cell_Count", 12);
                 r.setDouble("Lactat", 3.9);
             });
         },
         {BarrierGrade::Normal},
         {"The cell count of 12/µl is normal (up to 15/µl in infants up to 28 days).",
          "The lactate of 3.9 mmol/l is normal (up to 4.4 mmol/l in newborns of 3 to 10 days)."},
         {"pleocytosis", "bacterial", "adult"}},
        {"YoungInfantCells",
         [] {
             return recordOf({0, 120, 10}, [](Record& r) {
                 sampledOn("2024-02-15")(r); // 45 days
                 r.setInteger("Cell_Count", 10);
                 r.setDouble("Lactat", 2.9);
             });
         },
         {BarrierGrade::Normal},
         {"There is a slight pleocytosis of 10/µl (normal up to 9/µl in infants of 29 to 60 days).",
          "The lactate of 2.9 mmol/l is raised (normal up to 2.8 mmol/l in children beyond 10 days)"}},
        // A typed age of 0 without dates is no age: adult norms, said so.
        {"AgeZeroIsNoAge",
         [] {
             return recordOf({0, 200, 40}, [](Record& r) { r.setInteger("Cell_Count", 12); });
         },
         {BarrierGrade::Normal},
         {"There is a slight pleocytosis of 12/µl (normal up to 4/µl in adults).",
          "No age is given: the albumin quotient is judged against the adult limit of 8.0 × 10⁻³, cells "
          "and lactate against adult values."},
         {"infants"}},
        // Measles raised, rubella normal, VZV not tested: VZV could still make it positive.
        {"MrzNotConclusiveWithoutVzv",
         [] {
             return recordOf({40, 200, 45, 20, 10}, [](Record& r) {
                 r.setDouble("MEASLES_QSpec", 6);
                 r.setDouble("RUBELLA_QSpec", 2);
             });
         },
         {BarrierGrade::Normal, false, "not conclusive (VZV not tested)"},
         {"The MRZ reaction is not conclusive: VZV was not tested (1 of the measles, rubella and VZV indices "
          "raised)."},
         {"MRZ reaction is negative"}},
        // An index under 0.01 is computed: it is written and counts for the MRZ reaction.
        {"TinyIndexCounts",
         [] {
             return recordOf({40, 200, 45, 20, 10}, [](Record& r) {
                 r.setDouble("MEASLES_QSpec", 0.008);
                 r.setDouble("RUBELLA_QSpec", 2);
             });
         },
         {BarrierGrade::Normal, false, "negative"},
         {"The MRZ reaction is negative."},
         {"not tested"}},
        // AGE 78, QAlb 13.8: exactly 1.5 times the limit 9.2 is still mild.
        {"BarrierAtExactlyOneAndAHalfTimes",
         [] { return recordOf({78}, [](Record& r) { r.setDouble("ALB_Q", 13.8); }); },
         {BarrierGrade::Mild},
         {"mildly impaired (QAlb 13.8 × 10⁻³, age limit 9.2 × 10⁻³)"}},
        {"BarrierAtExactlyThreeTimes",
         [] { return recordOf({80}, [](Record& r) { r.setDouble("ALB_Q", 28.0); }); },
         {BarrierGrade::Moderate},
         {"moderately impaired (QAlb 28.0 × 10⁻³, age limit 9.3 × 10⁻³)"}},
        // AGE 49: limit 7.267; a QAlb of 7.3 must not read as the limit.
        {"QuotientAndLimitShowTheirDifference",
         [] { return recordOf({49}, [](Record& r) { r.setDouble("ALB_Q", 7.3); }); },
         {BarrierGrade::Mild},
         {"mildly impaired (QAlb 7.30 × 10⁻³, age limit 7.27 × 10⁻³)"}},
        {"LactateAtTheBacterialThreshold",
         [] {
             return recordOf({45, 200, 40}, [](Record& r) { r.setDouble("Lactat", 3.5); });
         },
         {BarrierGrade::Normal},
         {"The lactate of 3.5 mmol/l is raised (normal up to 2.2 mmol/l in adults); it does not exceed 3.5 "
          "mmol/l"},
         {"does not reach", "argues for a bacterial"}},
        {"LactateJustAboveTheBacterialThreshold",
         [] {
             return recordOf({45, 200, 40}, [](Record& r) { r.setDouble("Lactat", 3.54); });
         },
         {BarrierGrade::Normal},
         {"The lactate of 3.54 mmol/l lies above 3.5 mmol/l, which argues for a bacterial or fungal cause"}},
        // 45 years, 3.2 mmol/l: above the adult upper normal, short of the bacterial threshold.
        {"LactateRaisedBelowTheBacterialThreshold",
         [] {
             return recordOf({45, 200, 40}, [](Record& r) { r.setDouble("Lactat", 3.2); });
         },
         {BarrierGrade::Normal},
         {"The lactate of 3.2 mmol/l is raised (normal up to 2.2 mmol/l in adults); it does not exceed 3.5 "
          "mmol/l, above which a bacterial or fungal cause is likely."}},
        // A raised albumin quotient: the IgG index of 0.703 is not called raised, the curve decides.
        {"IggIndexBesideARaisedAlbuminQuotient",
         [] {
             return recordOf({40}, [](Record& r) {
                 r.setDouble("ALB_Q", 10);
                 r.setDouble("IGG_Q", 7.03);
             });
         },
         {BarrierGrade::Mild},
         {"There is no intrathecal synthesis of IgG.",
          "The IgG index of 0.70 is not judged above the albumin age limit: there the normal IgG quotient "
          "rises faster than the albumin quotient, so the hyperbolic limit curve decides."},
         {"is raised", "uncertainty"}},
        // A raised kappa index with the kappa quotient under its curve: one sentence, no denial.
        {"KappaIndexRaisedUnderTheCurve",
         [] {
             return recordOf({40}, [](Record& r) {
                 r.setDouble("ALB_Q", 1);
                 r.setDouble("VEXA_Q", 6.7);
             });
         },
         {BarrierGrade::Normal},
         {"The kappa free light chain index of 6.7 is raised (cut-off 6.1) while the kappa quotient stays "
          "under its limit curve"},
         {"There is no intrathecal synthesis of kappa"}},
        // IgA and IgM fractions within the method's uncertainty are not sent to oligoclonal bands,
        // which show IgG.
        {"SmallIgmFractionNeedsNoBands",
         [] {
             return recordOf({40}, [](Record& r) {
                 r.setDouble("ALB_Q", 5);
                 r.setDouble("IGG_Q", 2);
                 r.setDouble("IGA_Q", 1);
                 r.setDouble("IGM_Q", 1.05);
             });
         },
         {BarrierGrade::Normal, true},
         {"The IgM quotient lies just above its limit (8 %), within the uncertainty of the method."},
         {"oligoclonal"}},
        {"VentricularSample",
         [] {
             return recordOf({40, 200, 45}, [](Record& r) { r.setInteger("Abnahmeort", 2); });
         },
         {BarrierGrade::Normal},
         {"The CSF is from a ventricular sample; every limit here is that of lumbar CSF."}},
        // With the erythrocyte count the blood-derived share is taken off each quotient.
        {"CountedBloodExplainsTheIgm",
         [] {
             return recordOf({50, 320, 40, 55, 10, 8.2, 2, 3.4, 1}, [](Record& r) {
                 r.setInteger("ERY_C", 27000);
                 r.setDouble("Borrelia_IgM_QSpec", 3.4);
             });
         },
         {BarrierGrade::Mild, true},
         {"but the blood brings about 87 % of the quotient at 27 000 erythrocytes/µl, enough to explain the "
          "excess: no intrathecal synthesis of IgM is shown.",
          "The erythrocyte count of 27 000/µl brings about 2.97 × 10⁻³ to every quotient",
          "cannot be interpreted unless the CSF is free of blood"},
         {"There is an intrathecal synthesis of IgM", "Without an erythrocyte count"}},
        {"NoErythrocytesNoBlood",
         [] {
             return recordOf({50, 320, 40, 55, 10, 8.2, 2, 3.4, 1},
                             [](Record& r) { r.setInteger("ERY_C", 0); });
         },
         {BarrierGrade::Mild},
         {"There is an intrathecal synthesis of IgM (intrathecal fraction",
          "The CSF holds no erythrocytes: blood does not explain the raised quotients."},
         {"only if the CSF is free of blood"}},
        {"Sah2aWithItsCount",
         [] {
             return recordOf({54, 768, 40, 162, 10, 29.2, 2, 13.7, 1},
                             [](Record& r) { r.setInteger("ERY_C", 120000); });
         },
         {BarrierGrade::Moderate, true},
         {"enough to explain the excess: no intrathecal synthesis of IgA is shown.",
          "enough to explain the excess: no intrathecal synthesis of IgM is shown."},
         {"There is an intrathecal synthesis"}},
        {"FewErythrocytesLeaveTheSynthesis",
         [] {
             return recordOf({65, 270, 45, 30, 12, 3, 2.5, 6, 1},
                             [](Record& r) { r.setInteger("ERY_C", 500); });
         },
         {BarrierGrade::Normal},
         {"There is an intrathecal synthesis of IgM (intrathecal fraction 79 %, 4.7 mg/l made within the "
          "CNS); "
          "without the blood-derived share (about 1 % of the quotient at 500 erythrocytes/µl) the fraction "
          "is 79 %."}},
        // QAlb 207.6 / 40 = 5.19, written 5.1; QVEXA 0.63 / 20 = 31.5: the index of the concentrations,
        // 6.07, is not raised, although 31.5 / 5.1 = 6.18 would be.
        {"KappaIndexFromTheConcentrations",
         [] {
             return recordOf({40, 207.6, 40, 0, 0, 0, 0, 0, 0, 0.63, 20});
         },
         {BarrierGrade::Normal},
         {"The kappa free light chain index of 6.1 is not raised (cut-off 6.1)."},
         {"6.2", "index of 6.1 is raised"}},
    };
}

class Interpretation : public ::testing::TestWithParam<InterpretationCase> {};

TEST_P(Interpretation, GivesTheKeyFindingsAndDecisiveSentences) {
    const InterpretationCase& c = GetParam();
    const Record record = c.record();
    const ReportIndices idx = reportIndices(record);
    EXPECT_EQ(idx.BARRIER, c.expected.barrier);
    EXPECT_EQ(idx.bloodSuspected, c.expected.blood);
    EXPECT_EQ(mrzReactionText(idx), c.expected.mrz);
    const std::string text = INTERPRETATION(record, idx);
    for (const std::string& fragment : c.contains)
        EXPECT_NE(text.find(fragment), std::string::npos) << "missing: " << fragment << "\nin: " << text;
    for (const std::string& fragment : c.absent)
        EXPECT_EQ(text.find(fragment), std::string::npos) << "unexpected: " << fragment << "\nin: " << text;
}

INSTANTIATE_TEST_SUITE_P(Records, Interpretation, ::testing::ValuesIn(interpretationCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IndexText, AnIndexNeverReadsOnTheWrongSideOfItsCutoff) {
    EXPECT_EQ(indexText(0.7045, 2, 0.7, true), "0.705");
    EXPECT_EQ(indexText(6.1004, 1, 6.1, true), "6.1004");
    EXPECT_EQ(indexText(0.7, 2, 0.7, false), "0.70");
    EXPECT_EQ(indexText(1.36, 2, 0.7, true), "1.36");
    // Not raised, yet one decimal would read above the cut-off: 4.25 plus a binary rest is "4.25".
    EXPECT_EQ(indexText(4.2500000000000009, 1, 4.25, false), "4.25");
    EXPECT_EQ(indexText(4.2, 1, 4.25, false), "4.2");
}

} // namespace
} // namespace csf
