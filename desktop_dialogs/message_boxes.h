// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes of both windows. Every text is shown as plain text, since it may hold a file
// name, a patient's or a cell's text or a library's message; a line break written as CR, LF or
// CR LF breaks the line once; the title is the program's display name.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace desktop_dialogs {

// The text as a box shows it: CR LF and a lone CR become LF.
QString boxText(QString text);

// Readies `box` as a plain-text box with `icon`, `text` and the program's title; the caller adds
// its buttons.
void setUpPlainBox(QMessageBox& box, QMessageBox::Icon icon, const QString& text);

// A message with the button OK.
void showInformation(QWidget* parent, const QString& text);
// The general error report: the text of an error that ended an action, with the button OK.
void showError(QWidget* parent, const QString& text);
// A question with the buttons Yes and No (the default); true for Yes.
bool askYesNo(QWidget* parent, const QString& question);

// The answers to the warning before unsaved values would be lost.
enum class UnsavedChoice { Save, Discard, Cancel };
// That warning with the buttons `saveButton` (the default), "Discard" and "Cancel" (also Escape).
UnsavedChoice askSaveOrDiscard(QWidget* parent, const QString& question, const QString& saveButton);

} // namespace desktop_dialogs
