// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/import_progress.h"

#include "cohort_stats/core/cohort_files.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <limits>
#include <string>

namespace {

constexpr int kShowAfterMs = 500;
constexpr int kLabelUpdateMs = 100;

// What the worker and the window's thread share: only atomics, written by one side each.
struct ImportState {
    std::atomic<bool> stop = false;           // set by the window's thread
    std::atomic<std::size_t> file = 0;        // the file being read, set by the worker
    std::atomic<std::size_t> rowsRead = 0;    // rows read of that file, set by the worker
    std::atomic<std::uint64_t> bytesRead = 0; // bytes of the sheet being read, set by the worker
};

// Runs on the worker thread: reads each file into a table of its own.
ImportOutcome readFiles(const std::vector<std::string>& paths, const QStringList& names, ImportState& state) {
    ImportOutcome outcome;
    const cohort::ImportControl control{[&state](const cohort::ImportProgress& progress) {
                                            state.rowsRead = progress.rowsRead;
                                            state.bytesRead = progress.bytesRead;
                                        },
                                        &state.stop};
    try {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            state.file = i;
            state.rowsRead = 0;
            state.bytesRead = 0;
            cohort::LoadedFile loaded{names[static_cast<qsizetype>(i)].toStdString(), {}};
            loaded.sheets = cohort::loadExcelFile(paths[i], outcome.table, control);
            outcome.files.push_back(std::move(loaded));
        }
    } catch (const cohort::ImportStopped&) {
        outcome.end = ImportOutcome::End::Stopped;
    } catch (const std::exception& error) {
        outcome.end = ImportOutcome::End::Failed;
        outcome.failure = QString::fromUtf8(error.what());
    }
    if (outcome.end != ImportOutcome::End::Completed) {
        outcome.table.close();
        outcome.files.clear();
    }
    return outcome;
}

} // namespace

ImportOutcome importFiles(const QStringList& files, QWidget* parent, const bool* stopRequested) {
    std::vector<std::string> paths;
    QStringList names;
    for (const QString& file : files) {
        paths.push_back(file.toStdString());
        names << QFileInfo(file).fileName();
    }
    auto state = std::make_shared<ImportState>();
    const auto dialog = createImportProgressDialog(parent);
    QObject::connect(dialog.get(), &QProgressDialog::canceled, [state] { state->stop = true; });
    const auto updateLabel = [&] {
        dialog->setLabelText(importProgressLabel(files.at(static_cast<qsizetype>(state->file.load())),
                                                 state->rowsRead.load(), state->bytesRead.load()));
    };
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, [&] {
        updateLabel();
        dialog->show();
    });
    QTimer labelTimer;
    const auto requested = [stopRequested] { return stopRequested != nullptr && *stopRequested; };
    QObject::connect(&labelTimer, &QTimer::timeout, [&] {
        state->stop = state->stop || dialog->wasCanceled() || requested();
        updateLabel();
    });

    QEventLoop loop;
    QFutureWatcher<ImportOutcome> watcher;
    QObject::connect(&watcher, &QFutureWatcher<ImportOutcome>::finished, &loop, &QEventLoop::quit);
    // The worker holds its own share of the state: it may outlive this call only until it ends.
    watcher.setFuture(QtConcurrent::run([paths, names, state] { return readFiles(paths, names, *state); }));
    showTimer.start(kShowAfterMs);
    labelTimer.start(kLabelUpdateMs);
    loop.exec();
    QFuture<ImportOutcome> future = watcher.future();
    ImportOutcome outcome = future.takeResult();
    if ((state->stop || dialog->wasCanceled() || requested()) &&
        outcome.end == ImportOutcome::End::Completed) {
        outcome = ImportOutcome{ImportOutcome::End::Stopped, {}, {}, {}};
    }
    return outcome;
}

QString importProgressLabel(const QString& file, std::size_t rows, std::uint64_t bytes) {
    const QLocale locale;
    if (bytes == 0) {
        return QObject::tr("%1\n%2 rows read").arg(file, locale.toString(quint64(rows)));
    }
    return QObject::tr("%1\n%2 rows read, %3 of the sheet read")
        .arg(file, locale.toString(quint64(rows)), locale.formattedDataSize(qint64(bytes)));
}

std::unique_ptr<QProgressDialog> createImportProgressDialog(QWidget* parent) {
    auto dialog = std::make_unique<QProgressDialog>(QString(), QObject::tr("Cancel"), 0, 0, parent);
    auto* label = new QLabel(dialog.get());
    label->setTextFormat(Qt::PlainText);
    dialog->setLabel(label);
    dialog->setWindowTitle(QObject::tr("load Excelfile "));
    // Not modal: the window's page is disabled meanwhile, and the window still hears the person close it
    // (a window blocked by a modal dialog never gets its close request).
    dialog->setWindowModality(Qt::NonModal);
    // Shown by the caller's timer, not by the dialog's own estimate.
    dialog->setMinimumDuration(std::numeric_limits<int>::max());
    dialog->reset();
    dialog->hide();
    return dialog;
}
