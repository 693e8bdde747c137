// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size kept between runs in a file of its own: closing the window leaves the program's
// settings file exactly as the person wrote it, texts with commas, quotes and semicolons included.
#include "desktop_access/window_geometry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class WindowGeometryTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString settingsFile() const { return dir_.filePath(QStringLiteral("Probe/Probe.conf")); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }

    void closingKeepsTheSizeAndLeavesTheSettingsFileAsWritten() {
        const QByteArray written = "[report]\n"
                                   "labName=Institut für Laboratoriumsmedizin, Klinikum \"Nord\"\n"
                                   "logoFile=/srv/logo;2.svg\n"
                                   "kappaCutoff=6,1\n";
        QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("Probe"))));
        {
            QFile file(settingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(written);
        }
        {
            QWidget window;
            a11y::rememberGeometry(&window, QStringLiteral("Probe"));
            window.resize(420, 310);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);

        QWidget again;
        a11y::rememberGeometry(&again, QStringLiteral("Probe"));
        QCOMPARE(again.size(), QSize(420, 310));
    }
};

QTEST_MAIN(WindowGeometryTest)
#include "window_geometry_test.moc"
