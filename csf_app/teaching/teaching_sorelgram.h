// SPDX-License-Identifier: GPL-3.0-or-later
// The annotated Ig(X) Sorelgram of a teaching picture: the three stacked panels with the reference
// curves, the intrathecal-fraction lines and one numbered marker per patient of the commentary.
#pragma once

#include "csf_app/calc/reference_curves.h"
#include "csf_app/teaching/teaching_data.h"
#include "csf_app/teaching/teaching_labels.h"

#include <string>
#include <string_view>

namespace csf {

// Centre of a patient's marker in a panel.
// Throws std::invalid_argument for any panel but IgG, IgA and IgM.
MarkerCentre teachingMarker(IGX_art panel, const TeachingPatient& patient);

// The markers and labels of all patients in one panel. Patients whose markers lie at the same place
// share one label ("2, 3"); labels are placed clear of the markers, of each other and of the
// diagram's lines and texts where the panel allows.
std::string patientMarks(IGX_art panel, const TeachingDiagram& diagram);

// The whole document: the template with its page widened upwards by a band of 110 units, the
// diagram's title (as the document's title and as a heading in that band), axis titles, curves,
// fraction labels and the patients' markers, closed with the end tag. Throws std::runtime_error when
// the template's page is not 1200 x 3400.
std::string buildTeachingSorelgram(std::string_view templateText, const TeachingDiagram& diagram);

// The same for a picture of the program's resources ("ADL_Image"): its data file of that name and
// the "Diagram" template. Throws std::runtime_error when either is missing or the data are wrong.
std::string buildTeachingSorelgram(std::string_view pictureName);

// The picture in words, for screen readers: its title, then each patient's quotients with the
// upper limits they are judged against ("Title: patient 1: QAlb 4.8, QIgG 6.5 above the limit
// 3.31, …; patient 2: …"), numbers written with `decimalSeparator`. Throws as buildTeachingSorelgram.
std::string teachingSorelgramDescription(std::string_view pictureName, char decimalSeparator);

} // namespace csf
