// SPDX-License-Identifier: GPL-3.0-or-later
// Faults where the window and the report of the CSF app said different things, or the window said
// too little, each as a few steps of a laboratory user: the thousands-like "1,200" in the comma
// locales, the laboratory header with a comma, the age the limits use, the status line, the
// findings line, the close question and a report that cannot be written.
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/indices_block.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/report_action.h"
#include "csf_app/shell/work_pages.h"
#include "tests/csf_app/shell/main_form_fixture.h"
#include "tests/csf_app/shell/scripted_report_dialogs.h"

#include "csf_app/archive/data_module.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <algorithm>

class WindowReportAgreementTest : public QObject, private MainFormFixture {
    Q_OBJECT

private:
    ScriptedReportDialogs reportDialogs_;

    ReportAction* action() const { return form_->findChild<ReportAction*>(); }
    QString status() const { return form_->statusBar()->currentMessage(); }
    QString ageLine() const { return data()->LblSamplingAge->text(); }
    QString findings() const { return data()->findChild<IndicesBlock*>()->text(); }
    void typeIn(const char* name, const QString& text) {
        NumberBox* target = box(name);
        target->setFocus();
        QApplication::processEvents();
        target->selectAll();
        QTest::keyClicks(target, text);
        data()->PName->setFocus();
        QApplication::processEvents();
    }
    void typeAlbumin() {
        typeIn("Alb_C", QStringLiteral("220"));
        typeIn("Alb_S", QStringLiteral("45"));
    }
    // The report of the shown record, read back as text with its lines as on the page.
    QString report() {
        reportDialogs_.fileName = dir_->filePath(QStringLiteral("report.pdf"));
        action()->ReportBtn->click();
        return pdfText(reportDialogs_.fileName);
    }
    void writeSettingsFile(const QByteArray& text) {
        const QString path = QSettings(QStringLiteral("Spinora3"), QStringLiteral("Spinora3")).fileName();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        makeArchiveFolder();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
        dialogs_ = RecordingDialogs{};
        reportDialogs_ = ScriptedReportDialogs{};
    }
    void cleanup() { closeForm(); }

    void windowSaysWhatTheReportSays_data() {
        QTest::addColumn<QString>("fault");
        for (const char* fault :
             {"en_US 1,200", "en_GB 1,200", "C 1,200", "lab name with a comma",
              "typed age outranked by the dates", "age at sampling in days", "typed age 0", "no age at all",
              "Report button whole at 500 px", "status message whole",
              "status message gone after a view change", "findings kept whole",
              "close question in the archive view", "report write error names its reason"})
            QTest::newRow(fault) << QString::fromLatin1(fault);
    }
    void windowSaysWhatTheReportSays() {
        QFETCH(QString, fault);
        if (fault.endsWith(QLatin1String(" 1,200"))) {
            const QString locale = fault.section(' ', 0, 0);
            QLocale::setDefault(locale == QLatin1String("C") ? QLocale::c() : QLocale(locale));
        }
        if (fault == QLatin1String("lab name with a comma"))
            writeSettingsFile("[report]\n"
                              "labName=Institut für Laboratoriumsmedizin, Klinikum Musterstadt\n"
                              "labAddress=Hauptstraße 5, 12345 Musterstadt\n");
        startForm();
        action()->setDialogs(reportDialogs_);
        click("CornerDiagnostic");
        workPages()->setCurrentWidget(data());

        if (fault.endsWith(QLatin1String(" 1,200"))) {
            typeIn("Alb_C", QStringLiteral("1,200"));
            QVERIFY(dm_->TblItem.current()->isEmpty("ALB_C"));
            QVERIFY2(status().contains(QLatin1String("write 1200 or 1.2")), qPrintable(status()));
        } else if (fault == QLatin1String("lab name with a comma")) {
            typeAlbumin();
            const QString text = report();
            QVERIFY2(text.contains(QStringLiteral("Institut für Laboratoriumsmedizin, Klinikum Musterstadt")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Hauptstraße 5, 12345 Musterstadt")), qPrintable(text));
        } else if (fault == QLatin1String("typed age outranked by the dates")) {
            typeIn("Alter", QStringLiteral("34"));
            setDate(data()->Geburtsdatum, QDate(1988, 6, 15));
            setDate(data()->SampleDate, QDate(2025, 1, 10));
            QCOMPARE(ageLine(),
                     QStringLiteral("Age at sampling: 36 years (from the dates; typed age 34 not used)"));
            typeAlbumin();
            const QString text = report();
            // The value wraps inside its cell: its second line stands beside the next label.
            QVERIFY2(
                text.contains(QLatin1String("Age at sampling: 36 years (from the dates; typed age 34")) &&
                    text.contains(QLatin1String("not used)")),
                qPrintable(text));
        } else if (fault == QLatin1String("age at sampling in days")) {
            setDate(data()->Geburtsdatum, QDate(2025, 1, 1));
            setDate(data()->SampleDate, QDate(2025, 2, 11));
            QCOMPARE(ageLine(), QStringLiteral("Age at sampling: 41 days"));
            typeAlbumin();
            QVERIFY(report().contains(QLatin1String("Age at sampling: 41 days")));
        } else if (fault == QLatin1String("typed age 0") || fault == QLatin1String("no age at all")) {
            if (fault == QLatin1String("typed age 0"))
                typeIn("Alter", QStringLiteral("0"));
            typeAlbumin();
            QCOMPARE(
                ageLine(),
                fault == QLatin1String("typed age 0")
                    ? QStringLiteral("No age (a typed 0 counts as none): the adult limit 8 × 10⁻³ applies")
                    : QStringLiteral("No age: the adult limit 8 × 10⁻³ applies"));
            QVERIFY2(
                findings().simplified().contains(QLatin1String("Barrier: normal (no age: adult limit 8)")),
                qPrintable(findings()));
            const QString text = report();
            QVERIFY2(text.contains(QStringLiteral("Age: –")), qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("No age is given")), qPrintable(text));
        } else if (fault == QLatin1String("Report button whole at 500 px")) {
            typeAlbumin();
            data()->ArchiveBtn->click();
            menueButton()->click();
            click("CornerArchive");
            workPages()->setCurrentWidget(data());
            form_->resize(500, form_->height());
            QApplication::processEvents();
            QVERIFY2(action()->ReportBtn->width() >= action()->ReportBtn->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 px of %2")
                                    .arg(action()->ReportBtn->width())
                                    .arg(action()->ReportBtn->sizeHint().width())));
            // So does every other button with a worded caption ("Lab", "Save to Archive"); the
            // navigator's arrows may give way.
            for (const QPushButton* b : data()->findChildren<QPushButton*>()) {
                const QString caption = b->text();
                if (b->isVisible() &&
                    std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.isLetter(); }))
                    QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(caption) + 8,
                             qPrintable(QStringLiteral("%1: %2 px for a caption of %3")
                                            .arg(caption)
                                            .arg(b->width())
                                            .arg(b->fontMetrics().horizontalAdvance(caption))));
            }
        } else if (fault == QLatin1String("status message whole")) {
            form_->resize(500, form_->height());
            typeIn("TotalProtein", QStringLiteral("1,200"));
            auto* shown = form_->statusBar()->findChild<QLabel*>(QStringLiteral("StatusText"));
            QVERIFY(shown && shown->isVisible());
            QCOMPARE(shown->text(), status());
            QVERIFY2(status().size() > 40, qPrintable(status()));
            QApplication::processEvents();
            QVERIFY2(shown->heightForWidth(shown->width()) <= shown->height(), qPrintable(status()));
            // A message longer than the narrow window is wide wraps and the line grows to show it all.
            const QString longer = status() + QStringLiteral("; ") + status();
            form_->statusBar()->showMessage(longer);
            QApplication::processEvents();
            QCOMPARE(shown->text(), longer);
            QTRY_VERIFY2(shown->height() >= 2 * shown->fontMetrics().height(),
                         qPrintable(QString::number(shown->height())));
            QVERIFY2(shown->heightForWidth(shown->width()) <= shown->height(), qPrintable(longer));
        } else if (fault == QLatin1String("status message gone after a view change")) {
            typeIn("Alb_C", QStringLiteral("20mg"));
            QVERIFY(!status().isEmpty());
            menueButton()->click();
            QCOMPARE(status(), QString());
        } else if (fault == QLatin1String("findings kept whole")) {
            typeAlbumin();
            typeIn("IgG_C", QStringLiteral("20"));
            typeIn("IgG_S", QStringLiteral("12"));
            QVERIFY2(findings().contains(QStringLiteral("not\u00a0raised")), qPrintable(findings()));
            // No ordinary space inside any "(...)": the line breaks only between findings.
            const QRegularExpression brokenInside(QStringLiteral("\\([^)]* [^)]*\\)"));
            QVERIFY2(!brokenInside.match(findings()).hasMatch(), qPrintable(findings()));
        } else if (fault == QLatin1String("close question in the archive view")) {
            typeAlbumin();
            data()->ArchiveBtn->click();
            menueButton()->click();
            click("CornerArchive");
            workPages()->setCurrentWidget(data());
            data()->PName->setFocus();
            QTest::keyClicks(data()->PName, QStringLiteral("Meier"));
            dialogs_.unsavedWorkAnswer = UnsavedWorkChoice::Cancel;
            form_->close();
            QCOMPARE(dialogs_.unsavedWorkAsked, 1);
            const UnsavedWorkQuestion& asked = dialogs_.unsavedWorkQuestion;
            QVERIFY2(!asked.text.contains(QLatin1String("own interpretation")), qPrintable(asked.text));
            QVERIFY2(asked.text.contains(QLatin1String("archive record 101")), qPrintable(asked.text));
            QCOMPARE(asked.saveCaption, QStringLiteral("Save"));
        } else if (fault == QLatin1String("report write error names its reason")) {
            typeAlbumin();
            reportDialogs_.fileName = QStringLiteral("/proc/x.pdf");
            action()->ReportBtn->click();
            QCOMPARE(dialogs_.errors.size(), 1);
            QVERIFY2(QRegularExpression(QStringLiteral("cannot be written \\(.+\\)"))
                         .match(dialogs_.errors.first())
                         .hasMatch(),
                     qPrintable(dialogs_.errors.first()));
            dialogs_.errors.clear();
        }
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    }
};

QTEST_MAIN(WindowReportAgreementTest)
#include "window_report_agreement_test.moc"
