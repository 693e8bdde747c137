// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs of both windows: Qt's own dialog, so that the chosen file type is known exactly
// and a change of type can rename the file in the box.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace desktop_dialogs {

struct SaveChoice {
    QString fileName;    // as typed or picked, with the default suffix if one was asked for
    int filterIndex = 1; // the chosen file type, counted from 1
};

// Called when the person picks another file type: the name now in the file-name box and the new
// type (from 1); answers the name to put into the box.
using TypeChange = std::function<QString(const QString& name, int filterIndex)>;

struct SaveRequest {
    QString title{};
    QStringList filters{};    // "Description (*.ext)", in the order offered
    QString suggestion{};     // the folder, or the file, the dialog starts with; empty for the last one
    QString defaultSuffix{};  // added to a name typed without one; empty: the name stays as typed
    bool askOverwrite = true; // false: the dialog never asks about an existing file (the caller does)
    TypeChange typeChange{};  // none: a change of type leaves the name alone
};

// The dialog to open an existing file, without a file-type filter; an empty name when cancelled.
QString openFileName(QWidget* parent);

// The dialog to save a file; nothing when cancelled.
std::optional<SaveChoice> saveFileName(QWidget* parent, const SaveRequest& request);

} // namespace desktop_dialogs
