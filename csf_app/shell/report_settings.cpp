// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/report_settings.h"

#include <QSettings>

#include <cmath>

ReportSettings readReportSettings() {
    return readReportSettings(QSettings(QStringLiteral("Spinora3"), QStringLiteral("Spinora3")));
}

ReportSettings readReportSettings(const QSettings& settings) {
    ReportSettings s;
    s.lab.name = settings.value(QStringLiteral("report/labName")).toString().toStdString();
    s.lab.address = settings.value(QStringLiteral("report/labAddress")).toString().toStdString();
    s.lab.logoFile = settings.value(QStringLiteral("report/logoFile")).toString().toStdString();
    bool ok = false;
    const double cutoff = settings.value(QStringLiteral("report/kappaCutoff")).toDouble(&ok);
    if (ok && std::isfinite(cutoff) && cutoff > 0)
        s.kappaCutoff = cutoff;
    return s;
}
