// SPDX-License-Identifier: GPL-3.0-or-later
// A termination signal reaches the event loop as a call of the program's own way to end, once;
// a second signal then ends the program as it would without the handler.
#include "quit_signals/quit_signals.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(QuitOnSignals, ASignalRunsTheQuitInTheEventLoopOnce) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        int calls = 0;
        {
            const QuitOnSignals quit([&] {
                ++calls;
                QCoreApplication::exit(7);
            });
            QTimer::singleShot(0, [signal] { std::raise(signal); });
            QTimer::singleShot(5000, [] { QCoreApplication::exit(1); }); // the signal never came
            EXPECT_EQ(QCoreApplication::exec(), 7) << signal;
            EXPECT_EQ(calls, 1) << signal;
            struct sigaction current {};
            sigaction(signal, nullptr, &current);
            EXPECT_EQ(current.sa_handler, SIG_DFL) << "a second signal ends the program at once";
        }
    }
}

TEST(QuitOnSignals, AnIgnoredSignalStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    {
        const QuitOnSignals quit([] {});
        struct sigaction current {};
        sigaction(SIGHUP, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_IGN);
    }
    std::signal(SIGHUP, SIG_DFL);
}

} // namespace
