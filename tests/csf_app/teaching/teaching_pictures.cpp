// SPDX-License-Identifier: GPL-3.0-or-later
// The seventeen teaching pictures with their commentaries.
#include "tests/csf_app/teaching/teaching_pictures.h"

const std::array<TeachingPicture, 17> kTeachingPictures = {{
    {"ADL_Image", "ADL"},
    {"Meningitis_Image", "Meningitis"},
    {"Abscess_Image", "Abscess"},
    {"Facial_Image", "Facial_Nerve"},
    {"GBS_Image", "Polyradiculitis"},
    {"Haemorrhage_Image", "Haemorrhage"},
    {"HSV_Image", "Herpes"},
    {"Lymphoma_Image", "Lymphoma"},
    {"Meningeosis_Image", "Meningeosis"},
    {"MS_Image", "MS"},
    {"Neuroborreliosis_Image", "Neuroborreliosis"},
    {"Syphillis_Image", "Syphilis"},
    {"Neurotryp_Image", "Neurotryp"},
    {"Neurotuberculosis_Image", "Tuberculosis"},
    {"OportunisticInfection_Image", "Opportunistic"},
    {"Psychiatric_Image", "Psychiatric"},
    {"Sorel_Image", ""},
}};
