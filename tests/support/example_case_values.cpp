// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/example_case_values.h"

namespace csf::test {

namespace {

Tbeispiel_record makeCase(const char* name, int age, double albC, double albQ, double iggC, double igaC,
                          double igaQ, double igmC, double igmQ, double vexaC, double vexaS, double cells,
                          double lactate, double mq, double rq, double zq, double hq, int borG, int borM,
                          int tp) {
    Tbeispiel_record r;
    r.W_Name = name;
    r.W_Comment = " ";
    r.W_Alter = age;
    r.W_Alb_C = albC;
    r.W_Alb_S = 45;
    r.W_Alb_Q = albQ;
    r.W_IgG_C = iggC;
    r.W_IgG_S = 12;
    r.W_IgA_C = igaC;
    r.W_IgA_S = 2.5;
    r.W_IgA_Q = igaQ;
    r.W_IgM_C = igmC;
    r.W_IgM_S = 1.4;
    r.W_IgM_Q = igmQ;
    r.W_VEXA_C = vexaC;
    r.W_VEXA_S = vexaS;
    r.CCl = cells;
    r.Lactate = lactate;
    r.MQ = mq;
    r.RQ = rq;
    r.ZQ = zq;
    r.HQ = hq;
    r.Bor_IgG = borG;
    r.Bor_IgM = borM;
    r.TP = tp;
    return r;
}

} // namespace

const std::array<Tbeispiel_record, 5>& exampleCases() {
    // name, age, Alb C, Alb Q, IgG C, IgA C, IgA Q, IgM C, IgM Q, VEXA C, VEXA S, cells, lactate,
    // MQ, RQ, ZQ, HQ, Bor IgG, Bor IgM, TP
    static const std::array<Tbeispiel_record, 5> cases{
        makeCase("Normal CSF Report", 60, 220, 0, 25, 3.1, 2.1, 0.5, 0, 0.1, 11.0, 3, 1.5, 1.9, 2.0, 1.8, 1.9,
                 0, 0, 380),
        makeCase("Blood CSF Barrier Dysfunction", 60, 660, 0, 90, 4.0, 0, 0.9, 2.5, 0.38, 20.0, 4, 1.8, 7.1,
                 7.2, 7.0, 7.1, 0, 0, 850),
        makeCase("Bacterial Meningitis", 60, 660, 7.6, 90, 12.0, 0, 2.5, 0, 0.2, 10.5, 1500, 4.8, 7.3, 7.0,
                 7.0, 6.9, 0, 0, 900),
        makeCase("Inflammatory process (IgA,IgM)", 40, 300, 0, 45, 13.0, 0, 7.0, 0, 0.24, 8.0, 15, 2.5, 4.1,
                 4.1, 4.1, 4.1, 8, 25, 400),
        makeCase("Inflammatory process (MRZ)", 50, 220, 0, 78, 3.1, 0, 0.5, 0, 12.1, 20.0, 5, 1.8, 12.8, 17.2,
                 9.1, 2.0, 0, 0, 300),
    };
    return cases;
}

const std::array<ExpectedQuotients, 5>& expectedQuotients() {
    static const std::array<ExpectedQuotients, 5> expected{{
        {4.8, 2.1, 1.2, 0.4, 9.1, 3.312, 0.913},
        {14.6, 7.5, 1.6, 0.6, 19.0, 12.068, 5.129},
        {14.6, 7.5, 4.8, 1.8, 19.0, 12.068, 5.129},
        {6.6, 3.8, 5.2, 5.0, 30.0, 4.847, 1.469},
        {4.8, 6.5, 1.2, 0.4, 605.0, 3.312, 0.913},
    }};
    return expected;
}

const std::array<std::array<ExpectedIndex, 6>, 5>& expectedIndices() {
    using E = ExpectedIndex;
    static const std::array<std::array<ExpectedIndex, 6>, 5> expected{{
        {E{"MEASLES", 0.905, 'n'}, E{"RUBELLA", 0.952, 'n'}, E{"VZV", 0.857, 'n'}, E{"HSV", 0.905, 'n'},
         E{"Borrelia_IgG", {}, '-'}, E{"Borrelia_IgM", {}, '-'}},
        {E{"MEASLES", 0.947, 'n'}, E{"RUBELLA", 0.960, 'n'}, E{"VZV", 0.933, 'n'}, E{"HSV", 0.947, 'n'},
         E{"Borrelia_IgG", {}, '-'}, E{"Borrelia_IgM", {}, '-'}},
        {E{"MEASLES", 0.973, 'n'}, E{"RUBELLA", 0.933, 'n'}, E{"VZV", 0.933, 'n'}, E{"HSV", 0.920, 'n'},
         E{"Borrelia_IgG", {}, '-'}, E{"Borrelia_IgM", {}, '-'}},
        {E{"MEASLES", 1.079, 'n'}, E{"RUBELLA", 1.079, 'n'}, E{"VZV", 1.079, 'n'}, E{"HSV", 1.079, 'n'},
         E{"Borrelia_IgG", 2.105, 'p'}, E{"Borrelia_IgM", 17.022, 'p'}},
        {E{"MEASLES", 3.865, 'p'}, E{"RUBELLA", 5.194, 'p'}, E{"VZV", 2.748, 'p'}, E{"HSV", 0.604, 'n'},
         E{"Borrelia_IgG", {}, '-'}, E{"Borrelia_IgM", {}, '-'}},
    }};
    return expected;
}

} // namespace csf::test
