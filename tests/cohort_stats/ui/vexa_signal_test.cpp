// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM ends VEXA in every state, tested on whole processes: during a paste of many lines (the
// window then runs the paste beside its event loop) and while a message of the start-up is open.
// The paste runs in a child process of this program (started with VEXA_SIGNAL_CHILD=paste), the
// start-up message in the VEXA program itself.
#include "cohort_stats/ui/cohort_grid.h"
#include "cohort_stats/ui/main_form.h"
#include "quit_signals/quit_signals.h"
#include "tests/support/scripted_vexa_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

// The child: VEXA's window with its signal handling as the program sets it up, pasting 3 million
// refused lines; it says "pasting" once the paste's progress shows and "ended" when its loop ends.
int pasteChild(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    ScriptedDialogs dialogs;
    TMainForm form(dialogs, folder.path().toStdString());
    const QuitOnSignals quit([] { QCoreApplication::exit(0); });
    form.show();
    QString text;
    text.reserve(3000000 * 12);
    for (int i = 0; i < 3000000; ++i) {
        text += QStringLiteral("no tabs %1\n").arg(i);
    }
    QApplication::clipboard()->setText(text);
    const std::size_t rows = form.table().rowCount();
    QTimer::singleShot(0, [&form] { form.grid().findChild<QAction*>("PasteAction")->trigger(); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (const auto* progress : form.findChildren<QProgressDialog*>()) {
            if (progress->isVisible()) {
                std::printf("pasting\n");
                std::fflush(stdout);
                watch.stop();
            }
        }
    });
    watch.start(10);
    const int code = QApplication::exec();
    std::printf("ended rows %zu of %zu\n", form.table().rowCount(), rows);
    std::fflush(stdout);
    return code;
}

} // namespace

class VexaSignalTest : public QObject {
    Q_OBJECT

private slots:
    void sigtermEndsAPasteOfManyLines() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VEXA_SIGNAL_CHILD", "paste");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!out.contains("pasting\n") && waited.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        QVERIFY2(out.contains("pasting\n"), out.constData());
        ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
        QVERIFY2(child.waitForFinished(10000), "the child still runs after SIGTERM");
        out += child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.contains("ended rows 1 of 1"), out.constData()); // the paste took nothing
    }

    // The example files cannot be written (their names are taken by folders, also in the data folder):
    // VEXA opens with that error in a message box; SIGTERM then ends it, it does not run on.
    void sigtermEndsTheStartUpMessage() {
        QTemporaryDir folder;
        const QString program = folder.filePath("VEXA");
        QVERIFY(QFile::copy(VEXA_PROGRAM, program));
        QFile::setPermissions(program, QFile::permissions(VEXA_PROGRAM));
        const QString data = folder.filePath("data");
        for (const QString& dir : {folder.path(), data + "/VEXA"}) {
            QVERIFY(QDir().mkpath(dir + "/Example.xlsx"));
            QVERIFY(QDir().mkpath(dir + "/Example.xls"));
        }
        QProcess vexa;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", data);
        environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        vexa.setProcessEnvironment(environment);
        vexa.start(program, {});
        QVERIFY(vexa.waitForStarted());
        QVERIFY2(!vexa.waitForFinished(3000), "VEXA ended before the signal"); // the message is open
        ::kill(static_cast<pid_t>(vexa.processId()), SIGTERM);
        QVERIFY2(vexa.waitForFinished(10000), "VEXA still runs after SIGTERM");
        QCOMPARE(vexa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vexa.exitCode(), 0);
    }
};

int main(int argc, char* argv[]) {
    if (qEnvironmentVariable("VEXA_SIGNAL_CHILD") == "paste") {
        return pasteChild(argc, argv);
    }
    QCoreApplication app(argc, argv);
    VexaSignalTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "vexa_signal_test.moc"
