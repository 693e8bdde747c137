// The report indices and the written interpretation: a table of records and the sentences
// each must give, the five example cases among them.
#include "example_cases.h"
#include "interpretation.h"
#include "recalculation.h"
#include "report_indices.h"

#include <gtest/gtest.h>

#include <functional>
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

struct InterpretationCase {
    const char* name;
    std::function<Record()> record;
    std::vector<std::string> sentences;
};

std::vector<InterpretationCase> interpretationCases() {
    return {
        {"Example1NormalCsf",
         [] { return exampleCase(0); },
         {"The blood-CSF barrier function is normal (QAlb 4.8 × 10⁻³, age limit 8.0 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "There is no intrathecal synthesis of IgA.",
          "There is no intrathecal synthesis of IgM.",
          "There is no intrathecal synthesis of kappa free light chains.",
          "The kappa free light chain index of 1.9 is not raised (cut-off 6.1).",
          "The IgG index of 0.44 is not raised (cut-off 0.7).", "No antibody index is raised."}},
        {"Example2Barrier",
         [] { return exampleCase(1); },
         {"The blood-CSF barrier function is moderately impaired (QAlb 14.6 × 10⁻³, age limit 8.0 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "There is no intrathecal synthesis of IgA.",
          "There is no intrathecal synthesis of IgM.",
          "There is no intrathecal synthesis of kappa free light chains.",
          "The kappa free light chain index of 1.3 is not raised (cut-off 6.1).",
          "The IgG index of 0.51 is not raised (cut-off 0.7).",
          "At this raised albumin quotient the hyperbolic limit, not the IgG index, decides on intrathecal "
          "IgG synthesis.",
          "No antibody index is raised."}},
        {"Example3Meningitis",
         [] { return exampleCase(2); },
         {"The blood-CSF barrier function is moderately impaired (QAlb 14.6 × 10⁻³, age limit 8.0 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "There is no intrathecal synthesis of IgA.",
          "There is no intrathecal synthesis of IgM.",
          "There is no intrathecal synthesis of kappa free light chains.",
          "The kappa free light chain index of 1.3 is not raised (cut-off 6.1).",
          "The IgG index of 0.51 is not raised (cut-off 0.7).",
          "At this raised albumin quotient the hyperbolic limit, not the IgG index, decides on intrathecal "
          "IgG synthesis.",
          "No antibody index is raised."}},
        {"Example4IgAIgM",
         [] { return exampleCase(3); },
         {"The blood-CSF barrier function is normal (QAlb 6.6 × 10⁻³, age limit 6.7 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.",
          "There is an intrathecal synthesis of IgA of 39 % (5.0 mg/l).",
          "There is an intrathecal synthesis of IgM of 71 % (4.9 mg/l).",
          "There is an intrathecal synthesis of kappa free light chains of 32 % (0.08 mg/l).",
          "The kappa free light chain index of 4.5 is not raised (cut-off 6.1).",
          "The IgG index of 0.58 is not raised (cut-off 0.7).",
          "Raised antibody indices: Borrelia (IgG) 2.11 and Borrelia (IgM) 17.02."}},
        {"Example5Mrz",
         [] { return exampleCase(4); },
         {"The blood-CSF barrier function is normal (QAlb 4.8 × 10⁻³, age limit 7.3 × 10⁻³).",
          "There is an intrathecal synthesis of IgG of 49 % (38.3 mg/l).",
          "There is no intrathecal synthesis of IgA.", "There is no intrathecal synthesis of IgM.",
          "There is an intrathecal synthesis of kappa free light chains of 97 % (11.8 mg/l).",
          "The kappa free light chain index of 126.0 is raised (cut-off 6.1).",
          "The IgG index of 1.35 is raised (cut-off 0.7).",
          "Raised antibody indices: MEASLES 3.87, RUBELLA 5.19 and VZV 2.75.",
          "The MRZ reaction is positive (3 of the measles, rubella and varicella-zoster indices raised)."}},
        {"NormalRecord",
         [] {
             return recordOf({40, 200, 45, 20, 10, 2, 2, 0.3, 1, 0.1, 12});
         },
         {"The blood-CSF barrier function is normal (QAlb 4.4 × 10⁻³, age limit 6.7 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "There is no intrathecal synthesis of IgA.",
          "There is no intrathecal synthesis of IgM.",
          "There is no intrathecal synthesis of kappa free light chains.",
          "The kappa free light chain index of 1.9 is not raised (cut-off 6.1).",
          "The IgG index of 0.45 is not raised (cut-off 0.7)."}},
        {"BarrierOnly",
         [] {
             return recordOf({30, 600, 40, 60, 10, 8, 2, 0.9, 1, 0.4, 12});
         },
         {"The blood-CSF barrier function is moderately impaired (QAlb 15.0 × 10⁻³, age limit 6.0 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "There is no intrathecal synthesis of IgA.",
          "There is no intrathecal synthesis of IgM.",
          "There is no intrathecal synthesis of kappa free light chains.",
          "The kappa free light chain index of 2.2 is not raised (cut-off 6.1).",
          "The IgG index of 0.40 is not raised (cut-off 0.7).",
          "At this raised albumin quotient the hyperbolic limit, not the IgG index, decides on intrathecal "
          "IgG synthesis."}},
        {"AllThreeClasses",
         [] {
             return recordOf({50, 220, 45, 90, 10, 10, 2, 5, 1, 5, 10});
         },
         {"The blood-CSF barrier function is normal (QAlb 4.8 × 10⁻³, age limit 7.3 × 10⁻³).",
          "There is an intrathecal synthesis of IgG of 63 % (56.9 mg/l).",
          "There is an intrathecal synthesis of IgA of 58 % (5.8 mg/l).",
          "There is an intrathecal synthesis of IgM of 82 % (4.1 mg/l).",
          "There is an intrathecal synthesis of kappa free light chains of 97 % (4.8 mg/l).",
          "The kappa free light chain index of 104.2 is raised (cut-off 6.1).",
          "The IgG index of 1.88 is raised (cut-off 0.7)."}},
        {"BloodyRecord",
         [] {
             return recordOf({50, 220, 45, 30, 12, 4, 2.5, 2, 1.4}, [](Record& r) {
                 r.setDouble("Borrelia_IgM_QSpec", 5);
                 r.setDouble("HSV_QSpec", 3.6);
             });
         },
         {"The blood-CSF barrier function is normal (QAlb 4.8 × 10⁻³, age limit 7.3 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "There is no intrathecal synthesis of IgA.",
          "The IgM quotient lies above its limit, which is not read as intrathecal synthesis here (see the "
          "note on blood below).",
          "The IgG index of 0.52 is not raised (cut-off 0.7).", "Borderline antibody index: HSV 1.44.",
          "Blood contamination of the CSF is suspected: QIgM lies above its limit while the IgG and IgA "
          "fractions are under 10 %; IgM and the IgM antibody indices are not interpreted."}},
        {"TypedQuotientsNoAgeBeyondDiagram",
         [] {
             return recordOf({}, [](Record& r) {
                 r.setDouble("ALB_Q", 160);
                 r.setDouble("IGG_Q", 100);
             });
         },
         {"The blood-CSF barrier function is severely impaired (QAlb 160.0 × 10⁻³, age limit 8.0 × 10⁻³).",
          "There is no intrathecal synthesis of IgG.", "IgA was not measured.", "IgM was not measured.",
          "The IgG index of 0.62 is not raised (cut-off 0.7).",
          "At this raised albumin quotient the hyperbolic limit, not the IgG index, decides on intrathecal "
          "IgG synthesis.",
          "The quotients of albumin and IgG were entered directly, not derived from CSF and serum values.",
          "The albumin quotient lies beyond the diagrams (above 150 × 10⁻³); the patient's marker is not "
          "shown in its place.",
          "No age is given: the albumin quotient is judged against the adult limit of 8.0 × 10⁻³."}},
    };
}

class Interpretation : public ::testing::TestWithParam<InterpretationCase> {};

TEST_P(Interpretation, GivesTheExpectedSentences) {
    const Record record = GetParam().record();
    EXPECT_EQ(interpretationSentences(record, reportIndices(record)), GetParam().sentences);
}

INSTANTIATE_TEST_SUITE_P(Records, Interpretation, ::testing::ValuesIn(interpretationCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace csf
