// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_dialogs/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace desktop_dialogs {

QString openFileName(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<SaveChoice> saveFileName(QWidget* parent, const SaveRequest& request) {
    QFileDialog dialog(parent, request.title, request.suggestion);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The desktop's own dialog where it has one; Qt's dialog where the name follows the chosen type,
    // since only that one tells of a type change while it is open.
    dialog.setOption(QFileDialog::DontUseNativeDialog, static_cast<bool>(request.typeChange));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.askOverwrite);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    const auto typeNumber = [&request](const QString& filter) {
        return static_cast<int>(request.filters.indexOf(filter)) + 1;
    };
    if (request.typeChange) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
            const QStringList chosen = dialog.selectedFiles();
            const QString name = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
            dialog.selectFile(request.typeChange(name, typeNumber(filter)));
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return SaveChoice{dialog.selectedFiles().constFirst(), typeNumber(dialog.selectedNameFilter())};
}

} // namespace desktop_dialogs
