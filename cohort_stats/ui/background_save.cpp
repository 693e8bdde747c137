// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/background_save.h"

#include "safe_file/safe_file.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kShowAfterMs = 300;

QString failureOf(const QString& path, const safe_file::Error& error) {
    return QObject::tr("Cannot save \"%1\": %2").arg(path, QString::fromStdString(error.reason()));
}

} // namespace

BackgroundSave saveInBackground(const QString& path, std::function<std::string()> render, QWidget* parent,
                                const QString& title) {
    // Shared with the worker: after a Cancel the temporary file goes with the last of the two owners.
    std::shared_ptr<safe_file::TemporaryFile> temporary;
    try {
        temporary = std::make_shared<safe_file::TemporaryFile>(path.toStdString());
    } catch (const safe_file::Error& error) {
        return {BackgroundSave::End::Failed, failureOf(path, error)};
    }
    QFutureWatcher<QString> watcher;
    QProgressDialog dialog(QObject::tr("Saving \"%1\" ...").arg(QFileInfo(path).fileName()),
                           QObject::tr("Cancel"), 0, 0, parent);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    dialog.reset();
    dialog.hide();
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, &dialog, &QWidget::show);
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    // Cancelled without the signal (Escape, QProgressDialog::cancel()): seen within a moment.
    QTimer cancelWatch;
    QObject::connect(&cancelWatch, &QTimer::timeout, [&] {
        if (dialog.wasCanceled()) {
            loop.quit();
        }
    });
    cancelWatch.start(50);
    watcher.setFuture(QtConcurrent::run([render = std::move(render), temporary, path]() -> QString {
        try {
            temporary->write(render());
            return {};
        } catch (const safe_file::Error& error) {
            return failureOf(path, error);
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    }));
    showTimer.start(kShowAfterMs);
    loop.exec();
    if (dialog.wasCanceled() || !watcher.isFinished()) {
        return {BackgroundSave::End::Cancelled, {}};
    }
    if (const QString failure = watcher.result(); !failure.isEmpty()) {
        return {BackgroundSave::End::Failed, failure};
    }
    try {
        temporary->commit();
    } catch (const safe_file::Error& error) {
        return {BackgroundSave::End::Failed, failureOf(path, error)};
    }
    return {};
}
