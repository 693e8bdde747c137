// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows for keyboard-only users, screen readers and dark themes: each window is walked page by
// page under a light and a dark palette (names, Tab round, label contrast), and the HTML texts'
// colours are checked.
#include "desktop_access/window_geometry.h"
#include "tests/accessibility/walk_checks.h"
#include "tests/accessibility/walks.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

class AccessibilityWalk : public QObject {
    Q_OBJECT

    static void verifyNone(const QStringList& faults) {
        for (const QString& fault : faults)
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), "faults listed above");
    }

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void windows_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << lightPalette();
        QTest::newRow("dark") << darkPalette();
    }
    void windows() {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        verifyNone(walkSpinora3());
        verifyNone(walkVexa());
        verifyNone(albuminMarkFaults());
        verifyNone(symbolCellFaults());
    }

    // With a font half as large again (as a font DPI of 144 gives it) the symbols grow with the text.
    void symbolsFollowALargerFont() {
        const QFont font = QApplication::font();
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() * 1.5);
        QApplication::setFont(larger);
        const QStringList faults = symbolCellFaults();
        QApplication::setFont(font);
        verifyNone(faults);
    }

    // A dialog that closes gives the focus back to the control that had it, not the window's first.
    void focusReturnsAfterADialog() {
        a11y::returnFocusAfterDialogs();
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        column->addWidget(first);
        column->addWidget(second);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        second->setFocus();
        QDialog dialog(&window);
        dialog.setLayout(new QVBoxLayout);
        dialog.layout()->addWidget(new QLineEdit(&dialog));
        QTimer::singleShot(50, &dialog, &QDialog::accept);
        dialog.exec();
        QTRY_COMPARE(QApplication::focusWidget(), second);
    }

    void htmlTextsColourTextAndBackgroundTogether() { verifyNone(spinora3HtmlFaults() + vexaHtmlFaults()); }

    // The checks themselves: a fixed colour without background, and one too pale, are caught.
    void htmlCheckCatchesFaults() {
        QCOMPARE(
            htmlColourFaults(QStringLiteral("<body><p style=\"color:#1f4e79\">Head</p></body>"), "t").size(),
            1);
        QCOMPARE(
            htmlColourFaults(QStringLiteral("<body><p style=\"color:#999999; background-color:#ffffff\">x</p>"
                                            "</body>"),
                             "t")
                .size(),
            1);
        QVERIFY(htmlColourFaults(QStringLiteral("<body><p>plain <b>bold</b></p></body>"), "t").isEmpty());
    }
};

QTEST_MAIN(AccessibilityWalk)
#include "accessibility_walk.moc"
