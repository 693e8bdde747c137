// SPDX-License-Identifier: GPL-3.0-or-later
// The report's settings, section [report] of the program's settings file
// (~/.config/Spinora3/Spinora3.conf): the laboratory's header and the kappa cut-off.
//   labName      laboratory name
//   labAddress   address, lines separated by \n
//   logoFile     PNG or SVG picture, optional
//   kappaCutoff  cut-off of the kappa free light chain index (6.1 when unset or unusable)
// The three texts are read as plain strings (report::settingsValue): commas, quotes and "=" are
// part of the name; the cut-off is read as a number typed into a box is.
#pragma once

#include "csf_app/report/report_input.h"

#include <QString>

struct ReportSettings {
    report::LabHeader lab;
    double kappaCutoff = csf::kDefaultKappaCutoff;
};

// The settings of the program ("Spinora3"), or of the given settings file.
ReportSettings readReportSettings();
ReportSettings readReportSettings(const QString& fileName);
