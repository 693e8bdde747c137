// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/pages/text_catalogue.h"

namespace csf {

// clang-format off
namespace {

using P = SorelgramPage;
constexpr std::string_view kIgX = "Ig(X) Sorelgram";

constexpr std::array<SorelgramButton, 16> kDiseaseButtons{{
    {"CornerButton33", "Adrenoleukodystrophy", {"ADL", "RE_ADL"}, P::PageADL, "PageADL", "TCADL", "ADL_Image", kIgX, true},
    {"CornerButton24", "Bacterial Meningitis", {"Meningitis", "RE_Meningitis"}, P::PageMeningitis, "PageMeningitis",
     "TCMeningitis", "Meningitis_Image", kIgX, true},
    {"CornerButton25", "Brain abscess", {"Abscess", "RE_Abscess"}, P::PageAbscess, "PageAbscess", "TCAbscess",
     "Abscess_Image", "Sorelgram", true},
    {"CornerButton22", "Facial Nerve Palsies", {"Facial_Nerve", "RE_Facial_Nerve"}, P::PageFacial_Nerve,
     "PageFacial_Nerve", "TCFacial_Nerve", "Facial_Image", kIgX, true},
    {"CornerButton30", "Guillain Barré Syndrome", {"Polyradiculitis", "RE_Polyradiculitis"}, P::PagePolyradiculitis,
     "PagePolyradiculitis", "TCPolyradiculitis", "GBS_Image", kIgX, true},
    {"CornerButton34", "Haemorrhage", {"Haemorrhage", "RE_Haemorrhage"}, P::PageHaemorrhage, "PageHaemorrhage",
     "TCHaemorrhage", "Haemorrhage_Image", kIgX, true},
    {"CornerButton26", "HSV Encephalitis", {"Herpes", "RE_Herpes"}, P::PageHerpes, "PageHerpes", "TCHerpes",
     "HSV_Image", kIgX, true},
    {"CornerButton28", "Intrathecal Lymphoma", {"Lymphoma", "RE_Lymphoma"}, P::PageLymphoma, "PageLymphoma",
     "TCLymphoma", "Lymphoma_Image", kIgX, true},
    {"CornerButton29", "Meningeosis lymphomatosa", {"Meningeosis", "RE_Meninggeosis"}, P::PageMeningeosis,
     "PageMeningeosis", "TCMeningeosis", "Meningeosis_Image", kIgX, true},
    {"CornerButton32", "Multiple sclerosis", {"MS", "RE_MS"}, P::PageMS, "PageMS", "TCMS", "MS_Image", kIgX, true},
    {"CornerButton21", "Neuroborreliosis", {"Neuroborreliosis", "RE_Neuroborreliosis"}, P::PageNeuroborreliosis,
     "PageNeuroborreliosis", "TCNeuroborreliosis", "Neuroborreliosis_Image", kIgX, true},
    {"CornerButton23", "Neurosyphilis", {"Syphilis", "RE_Syphilis"}, P::PageSyphilis, "PageSyphilis", "TCSyphilis",
     "Syphillis_Image", kIgX, true},
    {"CornerButton31", "Neuro-Trypanosomiasis", {"Neurotryp", "RE_Neurotryp"}, P::PageNeurotryp, "PageNeurotryp",
     "TCNeurotryp", "Neurotryp_Image", kIgX, true},
    {"CornerButton20", "Neurotuberculosis", {"Tuberculosis", "RE_Tuberculosis"}, P::PageTuberculosis,
     "PageTuberculosis", "TCTuberculosis", "Neurotuberculosis_Image", kIgX, true},
    {"CornerButton35", "Opportunistic infection", {"Opportunistic", "RE_OportunisticInfection"},
     P::PageOportunisticInfection, "PageOportunisticInfection", "TCOportunisticInfection",
     "OportunisticInfection_Image", kIgX, true},
    {"CornerButton36", "Psychiatric Diseases", {"Psychiatric", "RE_Psychiatric"}, P::PagePsychiatric,
     "PagePsychiatric", "TCPsychiatric", "Psychiatric_Image", kIgX, false},
}};

constexpr SorelgramButton kIntroButton{"CornerButton12", "Quotient diagram - Sorelgram",
                                       {"Sorelgram_Interpretation", "RE_Sorelgram"}, P::PageSorelgram,
                                       "PageSorelgram", "TCSorel", "Sorel_Image", kIgX, true};

using C = CommentPage;
constexpr std::array<CommentText, 8> kCommentTexts{{
    {C::PageBloodCSFBarrier, "PageBloodCSFBarrier", {"BloodCSFBarrier", "RE_BloodCSFBarrier"}},
    {C::PageImmunglobulin, "PageImmunglobulin", {"Immunglobulin", "RE_Immunglobulin"}},
    {C::PageImmunglobulin_2, "PageImmunglobulin_2", {"Immunglobulin_2", "RE_Immunglobulin_2"}},
    {C::PageIntrathealIgG, "PageIntrathealIgG", {"IntrathealIgG", "RE_IntrathealIgG"}},
    {C::PagePolyspecific, "PagePolyspecific", {"Polyspecific", "RE_Polyspecific"}},
    {C::PageBloodContamination, "PageBloodContamination", {"BloodCont", "RE_BloodContamination"}},
    {C::PageDiff, "PageDiff", {"Diff", "RE_Diff"}},
    {C::PageTraps, "PageTraps", {"Traps", "RE_TRAPS"}},
}};

using T = TeachingTopic;
constexpr std::array<BasicDataButton, 10> kBasicDataButtons{{
    {"CornerButton7", "Normal CSF", {}, 0, T::NormalCsf},
    {"CornerButton9", "Blood CSF Barrier dysfunction ", {C::PageBloodCSFBarrier}, 1, T::BarrierDysfunction},
    {"CornerButton11", "Immunoglobulin pattern", {C::PageImmunglobulin, C::PageImmunglobulin_2}, 2,
     T::ImmunoglobulinPattern},
    {"CornerButton13", " Intrathecal IgG synthesis ", {C::PageIntrathealIgG}, 1, T::IntrathecalIgG},
    {"CornerButton15", " Bacterial Process ", {}, 0, T::BacterialProcess},
    {"CornerButton17", "Acute Antibody response", {}, 0, T::AcuteAntibodyResponse},
    {"CornerButton19", " Polyspecific Antibody response ", {C::PagePolyspecific}, 1, T::PolyspecificResponse},
    {"CornerButton37", " Blood contamination ", {C::PageBloodContamination}, 1, T::BloodContamination},
    {"CornerButton38", "Differential cell count", {C::PageDiff}, 1, T::DifferentialCellCount},
    {"CornerButton39", "Interpretation traps", {C::PageTraps}, 1, T::InterpretationTraps},
}};

constexpr std::array<ReferenceButton, 3> kReferenceButtons{{
    {"CornerReference", "References", {"References", "RE_Reference"}, 0},
    {"CornerBtnEditorial", "Editorial", {"Editorial", "RE_Editorial"}, 1},
    {"CornerButton47", "Preface", {"Preface", "RE_Preface"}, 3},
}};

}  // namespace
// clang-format on

std::span<const SorelgramButton> diseaseButtons() {
    return kDiseaseButtons;
}

const SorelgramButton& sorelgramIntroButton() {
    return kIntroButton;
}

std::span<const CommentText> commentTexts() {
    return kCommentTexts;
}

const CommentText& commentText(CommentPage page) {
    return kCommentTexts[static_cast<std::size_t>(page)]; // the table follows the enumeration's order
}

std::span<const BasicDataButton> basicDataButtons() {
    return kBasicDataButtons;
}

std::span<const ReferenceButton> referenceButtons() {
    return kReferenceButtons;
}

TextRef startText() {
    return {"SorelComments", "RE_Sorelgram_Interpretation"};
}

TextRef helpText() {
    return {"Help", "RE_HELP"};
}

std::vector<TextRef> allTexts() {
    std::vector<TextRef> texts;
    for (const CommentText& c : kCommentTexts)
        texts.push_back(c.text);
    texts.push_back(startText());
    texts.push_back(kIntroButton.text);
    for (const SorelgramButton& b : kDiseaseButtons)
        texts.push_back(b.text);
    for (const ReferenceButton& b : kReferenceButtons)
        texts.push_back(b.text);
    texts.push_back(helpText());
    return texts;
}

} // namespace csf
