// SPDX-License-Identifier: GPL-3.0-or-later
// The report's settings kept with QSettings: the laboratory's header and the kappa cut-off.
//   report/labName      laboratory name
//   report/labAddress   address, lines separated by line breaks
//   report/logoFile     PNG or SVG picture, optional
//   report/kappaCutoff  cut-off of the kappa free light chain index (6.1 when unset or unusable)
#pragma once

#include "csf_app/report/report_input.h"

class QSettings;

struct ReportSettings {
    report::LabHeader lab;
    double kappaCutoff = csf::kDefaultKappaCutoff;
};

// The settings of the program ("Spinora3"), or of the given store.
ReportSettings readReportSettings();
ReportSettings readReportSettings(const QSettings& settings);
