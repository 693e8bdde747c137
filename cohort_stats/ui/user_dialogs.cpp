#include "user_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The program's texts break lines with a carriage return; a message box breaks them at LF.
QString boxText(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

}  // namespace

QString WidgetDialogs::openFileName(QWidget* parent) { return QFileDialog::getOpenFileName(parent); }

std::optional<UserDialogs::SaveChoice> WidgetDialogs::saveFileName(QWidget* parent, const QString& title,
                                                                   const QStringList& filters,
                                                                   const TypeChange& typeChange,
                                                                   bool askOverwrite) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !askOverwrite);
    dialog.setNameFilters(filters);
    if (typeChange) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
            const QStringList chosen = dialog.selectedFiles();
            const QString name = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
            dialog.selectFile(typeChange(name, static_cast<int>(filters.indexOf(filter)) + 1));
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return SaveChoice{dialog.selectedFiles().first(),
                      static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

void WidgetDialogs::showMessage(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QString(), boxText(text), QMessageBox::Ok);
}

bool WidgetDialogs::confirm(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, QString(), boxText(question), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void WidgetDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QString(), boxText(text), QMessageBox::Ok);
}
