// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM, SIGINT and SIGHUP handled in the Qt event loop: the signal handler only writes a byte
// into a pipe; a socket notifier on its other end runs the program's own way to end. One object
// at a time; the signals are set back to their default when it goes.
#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

class QuitOnSignals {
public:
    // `quit` runs in the event loop once a signal has come.
    explicit QuitOnSignals(std::function<void()> quit);
    // Whether a signal has come. QCoreApplication::exit ends every running event loop, a message
    // box's too, but not one started afterwards: code that opens a dialog or the main loop after
    // another dialog asks this first.
    bool signalled() const { return signalled_; }
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool signalled_ = false;
};
