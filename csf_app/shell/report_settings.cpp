// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/report_settings.h"

#include "csf_app/report/settings_text.h"
#include "typed_number/typed_number.h"

#include <QFile>
#include <QLocale>
#include <QSettings>

#include <cmath>

namespace {

constexpr std::string_view kSection = "report";

} // namespace

ReportSettings readReportSettings() {
    return readReportSettings(QSettings(QStringLiteral("Spinora3"), QStringLiteral("Spinora3")).fileName());
}

ReportSettings readReportSettings(const QString& fileName) {
    ReportSettings s;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return s; // no settings file: no header, the default cut-off
    const std::string text = file.readAll().toStdString();
    const auto value = [&text](std::string_view key) {
        return report::settingsValue(text, kSection, key).value_or(std::string());
    };
    s.lab.name = value("labName");
    s.lab.address = value("labAddress");
    s.lab.logoFile = value("logoFile");
    const typed::TypedNumber cutoff = typed::readTypedNumber(
        value("kappaCutoff"), typed::digitGroupingOf(QLocale().groupSeparator().toStdString()));
    if (cutoff.kind == typed::Reading::Number && std::isfinite(cutoff.value) && cutoff.value > 0)
        s.kappaCutoff = cutoff.value;
    return s;
}
