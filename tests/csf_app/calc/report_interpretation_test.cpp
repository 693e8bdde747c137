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
          "The cell count of 4/µl is normal.", "The lactate of 1.8 mmol/l does not reach 3.5 mmol/l"},
         {"IgG index is raised", "pleocytosis"}},
        {"IgGSynthesis",
         [] {
             return recordOf({35, 200, 45, 60, 10, 2, 2, 0.3, 1});
         },
         {BarrierGrade::Normal},
         {"There is an intrathecal synthesis of IgG (intrathecal fraction 50 %, 30.2 mg/l).",
          "The IgG index of 1.36 is raised (cut-off 0.7)."},
         {"curve"}},
        {"ThreeClasses",
         [] {
             return recordOf({50, 220, 45, 90, 10, 10, 2, 5, 1, 5, 10});
         },
         {BarrierGrade::Normal},
         {"There is an intrathecal synthesis of IgG (intrathecal fraction 63 %, 56.9 mg/l).",
          "There is an intrathecal synthesis of IgA (intrathecal fraction 58 %, 5.8 mg/l).",
          "There is an intrathecal synthesis of IgM (intrathecal fraction 82 %, 4.1 mg/l).",
          "Bloody CSF cannot be recognised from the quotients"},
         {"If the puncture was bloody"}},
        {"MrzPositive",
         [] { return exampleCase(4); },
         {BarrierGrade::Normal, false, "positive"},
         {"Raised antibody indices: Measles 3.87, Rubella 5.19 and VZV 2.75.",
          "The MRZ reaction is positive (3 of the measles, rubella and VZV indices raised).",
          "There is a slight pleocytosis of 5/µl (normal up to 4/µl)."},
         {"MEASLES"}},
        {"MrzOneIndexOnly",
         [] {
             return recordOf({40, 200, 45, 20, 10}, [](Record& r) { r.setDouble("MEASLES_QSpec", 6); });
         },
         {BarrierGrade::Normal},
         {"The MRZ reaction cannot be judged: only one of the measles, rubella and VZV indices was "
          "determined.",
          "Raised antibody index: Measles"},
         {"MRZ reaction is negative"}},
        {"BloodyTap",
         [] {
             return recordOf({50, 220, 45, 30, 12, 4, 2.5, 2, 1.4},
                             [](Record& r) { r.setDouble("HSV_QSpec", 3.6); });
         },
         {BarrierGrade::Normal, true},
         {"The IgM quotient lies above its limit (intrathecal fraction 34 %); see the note on blood below.",
          "Borderline antibody index: HSV 1.44.",
          "If the puncture was bloody, blood could explain the raised IgM quotient",
          "check the erythrocyte count",
          "An isolated IgM response is also typical of early neuroborreliosis and of IgM-producing "
          "lymphoma."},
         {"Blood contamination of the CSF is suspected", "not interpreted"}},
        {"IsolatedIgmNeuroborreliosis",
         neuroborreliosis,
         {BarrierGrade::Moderate},
         {"There is an intrathecal synthesis of IgM (intrathecal fraction", "Borrelia (IgM) 2.11",
          "Borrelia (IgG)",
          "Bloody CSF cannot be recognised from the quotients; without an erythrocyte count a bloody tap "
          "is not excluded."},
         {"If the puncture was bloody", "not read as intrathecal synthesis"}},
        {"IgmLymphoma",
         [] {
             return recordOf({65, 270, 45, 30, 12, 3, 2.5, 6, 1});
         },
         {BarrierGrade::Normal},
         {"There is an intrathecal synthesis of IgM (intrathecal fraction 79 %, 4.7 mg/l).",
          "Bloody CSF cannot be recognised"},
         {"If the puncture was bloody"}},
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
          "mg/l).",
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
         {"There is a pleocytosis of 1500/µl (normal up to 4/µl).",
          "The lactate of 4.8 mmol/l lies above 3.5 mmol/l, which argues for a bacterial or fungal cause.",
          "Total protein 900 mg/l"},
         {"cell count of 4/µl"}},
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

TEST(IndexText, ARaisedIndexNeverReadsAsItsCutoff) {
    EXPECT_EQ(indexText(0.7045, 2, 0.7, true), "0.705");
    EXPECT_EQ(indexText(6.1004, 1, 6.1, true), "6.1004");
    EXPECT_EQ(indexText(0.7, 2, 0.7, false), "0.70");
    EXPECT_EQ(indexText(1.36, 2, 0.7, true), "1.36");
}

} // namespace
} // namespace csf
