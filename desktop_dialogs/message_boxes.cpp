// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_dialogs/message_boxes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>

namespace desktop_dialogs {

QString boxText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void setUpPlainBox(QMessageBox& box, QMessageBox::Icon icon, const QString& text) {
    box.setIcon(icon);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setTextFormat(Qt::PlainText);
    box.setText(boxText(text));
}

namespace {

int execPlainBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(parent);
    setUpPlainBox(box, icon, text);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void showInformation(QWidget* parent, const QString& text) {
    execPlainBox(parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void showError(QWidget* parent, const QString& text) {
    execPlainBox(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& question) {
    return execPlainBox(parent, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::No) == QMessageBox::Yes;
}

UnsavedChoice askSaveOrDiscard(QWidget* parent, const QString& question, const QString& saveButton) {
    QMessageBox box(parent);
    setUpPlainBox(box, QMessageBox::Warning, question);
    QPushButton* save = box.addButton(saveButton, QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QCoreApplication::translate("desktop_dialogs", "Discard"),
                                         QMessageBox::DestructiveRole);
    QPushButton* cancel =
        box.addButton(QCoreApplication::translate("desktop_dialogs", "Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        return UnsavedChoice::Save;
    }
    return box.clickedButton() == discard ? UnsavedChoice::Discard : UnsavedChoice::Cancel;
}

} // namespace desktop_dialogs
