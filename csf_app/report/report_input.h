// SPDX-License-Identifier: GPL-3.0-or-later
// What a CSF report is made of: the derivation of the record (the window's and the batch tool's
// one derivation, so the report shows what they show), the laboratory's header, the printing date.
#pragma once

#include "csf_app/calc/record_derivation.h"

#include <string>

namespace report {

// The laboratory's header; every part may be empty. The logo is a PNG or SVG file.
struct LabHeader {
    std::string name;
    std::string address; // lines separated by '\n'
    std::string logoFile;
};

struct ReportInput {
    // The recalculated record, its findings (at the kappa cut-off it was derived with) and its
    // interpretation.
    const csf::RecordDerivation& derivation;
    LabHeader lab;
    std::string printDate; // "YYYY-MM-DD"; today when empty
    // The work record being typed has no record number yet: the report says so instead of the
    // number it would get.
    bool notYetArchived = false;
    // The window asking for the report shows numbers with another decimal separator (a comma, say):
    // the report, whose numbers always have a decimal point, then says so.
    bool screenUsesOtherDecimalSeparator = false;
};

// "Spinora3 <version>" as the footer shows it.
std::string programVersion();
// Today's date as "YYYY-MM-DD".
std::string todayText();

} // namespace report
