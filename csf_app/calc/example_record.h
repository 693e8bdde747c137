// SPDX-License-Identifier: GPL-3.0-or-later
// Tbeispiel_record: the value set of one built-in example case, and its copy into a
// patient record.
#pragma once

#include "csf_app/calc/record.h"

#include <string>

namespace csf {

struct Tbeispiel_record {
    std::string W_Name;    // title of the case -> NAME
    std::string W_Comment; // -> BEM_1
    int W_Alter = 0;       // age in years -> AGE
    int W_Punktion = 0;    // puncture-site code -> Abnahmeort
    double W_Alb_S = 0, W_Alb_C = 0, W_Alb_Q = 0;
    double W_IgA_S = 0, W_IgA_C = 0, W_IgA_Q = 0, W_IgA_IF = 0;
    double W_IgG_S = 0, W_IgG_C = 0, W_IgG_Q = 0, W_IgG_IF = 0;
    double W_IgM_S = 0, W_IgM_C = 0, W_IgM_Q = 0, W_IgM_IF = 0;
    double W_CEA_S = 0, W_CEA_C = 0, W_CEA_Q = 0, W_CEA_IF = 0;
    double W_VEXA_S = 0, W_VEXA_C = 0, W_VEXA_Q = 0;
    double W_VEXA_IF = 0;                  // not copied
    double CCl = 0;                        // cell count per µl -> Cell_Count (integer field)
    double Lactate = 0;                    // -> Lactat
    double MQ = 0, RQ = 0, ZQ = 0, HQ = 0; // measles, rubella, VZV, HSV specific quotients
    int Oligotype = 0;                     // never filled, not copied
    int Bor_IgG = 0, Bor_IgM = 0;          // Borrelia specific quotients, whole numbers
    int TP = 0;                            // total protein, mg/l
};

// Copies the case's values into the fields that receive them.
void copyExample(const Tbeispiel_record& example, Record& record);

} // namespace csf
