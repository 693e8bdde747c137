// SPDX-License-Identifier: GPL-3.0-or-later
// The patients of a teaching picture: a small text file per picture with a title line and one
// line per patient (label, albumin, IgG, IgA and IgM quotient x10^-3). Lines starting with '#'
// and empty lines are comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace csf {

struct TeachingPatient {
    std::string label; // a number or a short label such as "1a"
    double qAlb = 0, qIgG = 0, qIgA = 0, qIgM = 0;
};

struct TeachingDiagram {
    std::string title;
    std::vector<TeachingPatient> patients;
};

// Reads the text of a data file. sourceName names the file in error messages. Throws
// std::runtime_error naming the source and line when a line is not a patient, a label is not up to
// four letters and digits, a quotient is not a finite number above 0.01 or a label repeats, and naming the
// source when there is no title or no patient.
TeachingDiagram parseTeachingData(std::string_view text, std::string_view sourceName);

} // namespace csf
