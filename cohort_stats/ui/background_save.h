// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file on a worker thread while the window's event loop keeps running: after a short while a
// progress dialog names the file and offers Cancel. The bytes go into a private temporary file beside
// it (safe_file) that takes the name only when done and not cancelled, so a cancelled or failed save
// leaves the file that was there, and a link at the name is replaced, never followed.
#pragma once

#include <QString>

#include <functional>
#include <string>

class QWidget;

struct BackgroundSave {
    enum class End { Written, Cancelled, Failed };
    End end = End::Written;
    QString failure; // Failed: the error
};

// Runs `render()` on a worker thread and writes the bytes it returns as the file `path`. The function
// touches no widget and nothing the window changes (it holds copies). Returns when the file is written
// or failed, or at once when the person cancels; a render still running then is thrown away, and its
// temporary file goes when it ends. A failure names `path`.
// `title` is the progress dialog's title (the action's name).
BackgroundSave saveInBackground(const QString& path, std::function<std::string()> render, QWidget* parent,
                                const QString& title);
