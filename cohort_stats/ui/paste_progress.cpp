// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/paste_progress.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

namespace {

constexpr int kShowAfterMs = 100;
constexpr int kLabelUpdateMs = 100;

// What the worker and the window's thread share: only atomics, written by one side each.
struct PasteState {
    std::atomic<bool> stop = false;         // set by the window's thread
    std::atomic<std::size_t> linesRead = 0; // set by the worker
};

} // namespace

QString pasteProgressLabel(std::size_t linesRead, std::size_t lines) {
    const QLocale locale;
    return QObject::tr("Pasting rows ...\n%1 of %2 lines read")
        .arg(locale.toString(quint64(linesRead)), locale.toString(quint64(lines)));
}

PasteOutcome readPastedRowsInBackground(std::string text, std::vector<std::size_t> columns,
                                        typed::DigitGrouping grouping, QWidget* parent) {
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    auto state = std::make_shared<PasteState>();
    QProgressDialog dialog(pasteProgressLabel(0, lines), QObject::tr("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(QObject::tr("Paste rows"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    dialog.reset();
    dialog.hide();
    QEventLoop loop;
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, &dialog, &QWidget::show);
    QTimer labelTimer;
    QObject::connect(&labelTimer, &QTimer::timeout, [&] {
        if (dialog.wasCanceled()) {
            loop.quit(); // cancelled without the signal (Escape)
        }
        dialog.setLabelText(pasteProgressLabel(state->linesRead.load(), lines));
    });
    QFutureWatcher<std::shared_ptr<PasteOutcome>> watcher;
    QObject::connect(&watcher, &QFutureWatcher<std::shared_ptr<PasteOutcome>>::finished, &loop,
                     &QEventLoop::quit);
    // The worker holds its own text, columns and share of the state: it may outlive this call only
    // until it sees the stop.
    watcher.setFuture(QtConcurrent::run([text = std::move(text), columns = std::move(columns), grouping,
                                         state]() -> std::shared_ptr<PasteOutcome> {
        auto outcome = std::make_shared<PasteOutcome>();
        const cohort::ImportControl control{
            [&state](const cohort::ImportProgress& progress) { state->linesRead = progress.rowsRead; },
            &state->stop};
        try {
            outcome->pasted = cohort::readPastedRows(text, columns, grouping, control);
        } catch (const cohort::ImportStopped&) {
            outcome->stopped = true;
        }
        return outcome;
    }));
    showTimer.start(kShowAfterMs);
    labelTimer.start(kLabelUpdateMs);
    // Also ends when the application ends (a closed window, a signal): the paste then counts as stopped.
    loop.exec();
    if (!watcher.isFinished() || dialog.wasCanceled()) {
        state->stop = true;
        return PasteOutcome{true, {}};
    }
    return std::move(*watcher.result());
}
