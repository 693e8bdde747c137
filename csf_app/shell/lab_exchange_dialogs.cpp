// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/lab_exchange_dialogs.h"

#include "csf_app/shell/import_preview_dialog.h"
#include "desktop_dialogs/file_dialogs.h"

#include <QDir>
#include <QFileInfo>

QString QtLabExchangeDialogs::messageFile(QWidget* parent) {
    return desktop_dialogs::openFileName(parent);
}

bool QtLabExchangeDialogs::acceptImport(QWidget* parent, const interchange::ImportPlan& plan,
                                        const interchange::ShownComparison& comparison) {
    ImportPreviewDialog dialog(plan, comparison, parent);
    return dialog.exec() == QDialog::Accepted;
}

LabExchangeDialogs::FindingFile QtLabExchangeDialogs::findingFile(QWidget* parent, const QString& folder,
                                                                  const QString& suggestion) {
    const QStringList filters{tr("HL7 v2 messages (*.hl7)"), tr("FHIR R4 bundles (*.json)")};
    const QStringList suffixes{QStringLiteral("hl7"), QStringLiteral("json")};
    const auto choice = desktop_dialogs::saveFileName(
        parent, {.title = tr("Send Findings"),
                 .filters = filters,
                 .suggestion = QDir(folder).filePath(suggestion + QStringLiteral(".hl7")),
                 .defaultSuffix = QStringLiteral("hl7"),
                 .typeChange = [suffixes](const QString& name, int index) {
                     return QFileInfo(name).completeBaseName() + QStringLiteral(".") +
                            suffixes.value(index - 1);
                 }});
    if (!choice)
        return {};
    const bool fhir = choice->filterIndex == 2 || choice->fileName.endsWith(QStringLiteral(".json"));
    return {choice->fileName, fhir ? FindingFormat::Fhir : FindingFormat::Hl7};
}
