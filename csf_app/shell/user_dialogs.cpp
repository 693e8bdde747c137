#include "user_dialogs.h"

#include <QMessageBox>

void MessageBoxDialogs::showError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Spinora 3"), text);
}

bool MessageBoxDialogs::confirm(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, QStringLiteral("Spinora 3"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}
