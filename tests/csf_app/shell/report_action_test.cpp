// SPDX-License-Identifier: GPL-3.0-or-later
// The "Report…" command of the CSF app's window with its dialogs replaced: the PDF that is
// saved, the printer path, cancelling, a value still being typed, the laboratory header from
// the settings, and the compact block of indices on the CSF Data page.
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/indices_block.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/report_action.h"
#include "csf_app/shell/work_pages.h"
#include "tests/csf_app/shell/main_form_fixture.h"
#include "tests/csf_app/shell/scripted_report_dialogs.h"

#include "csf_app/archive/data_module.h"

#include <QAbstractButton>
#include <QAction>
#include <QLocale>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The standard output of one of poppler's tools run on a PDF.
QString popplerOutput(const char* tool, const QStringList& arguments) {
    QProcess p;
    p.start(QString::fromLatin1(tool), arguments);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString& path) {
    return popplerOutput("pdfinfo", {path});
}

int pdfPages(const QString& path) {
    for (const QString& line : pdfInfo(path).split('\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The text of a PDF in the order it is drawn (pdftotext -raw): the same for the same drawing on
// other paper, where the order read from the layout can change.
QString drawnText(const QString& path) {
    return popplerOutput("pdftotext", {QStringLiteral("-raw"), path, QStringLiteral("-")}).simplified();
}

// The pictures in a PDF, as pdfimages lists them below its two heading lines.
int pdfImageCount(const QString& path) {
    return int(popplerOutput("pdfimages", {QStringLiteral("-list"), path}).trimmed().split('\n').size()) - 2;
}

} // namespace

class ReportActionTest : public QObject, private MainFormFixture {
    Q_OBJECT

private:
    ScriptedReportDialogs reportDialogs_;

    ReportAction* action() const { return form_->findChild<ReportAction*>(); }
    QString file(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
    // The example case of the intrathecal IgG synthesis: case 5.
    void openCase5() {
        click("CornerTutorial");
        click("CornerButton14");
        click("CornerButton13");
        workPages()->setCurrentWidget(data());
        QCOMPARE(data()->LblID->text(), QStringLiteral("5"));
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        makeArchiveFolder();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
        dialogs_.errors.clear();
        reportDialogs_ = ScriptedReportDialogs{};
        startForm();
        QVERIFY(action());
        action()->setDialogs(reportDialogs_);
    }
    void cleanup() { closeForm(); }

    void savesTheReportOfTheShownRecordAsPdf() {
        openCase5();
        reportDialogs_.fileName = file("case5.pdf");
        action()->ReportBtn->click();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        QCOMPARE(reportDialogs_.asked, (QStringList{"choose", "file"}));
        QVERIFY(reportDialogs_.suggestion.endsWith(QLatin1String("CSF report 5.pdf")));
        const QString text = pdfText(reportDialogs_.fileName);
        QVERIFY2(text.contains(QLatin1String("Rec. No.: 5")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("IgG 78.00 mg/l 12.00 g/l 6.5 3.31 49.1 % 38.3 mg/l")));
        QVERIFY(text.contains(QLatin1String("The MRZ reaction is positive")));
        QVERIFY2(!text.contains(QLatin1String("decimal point")), qPrintable(text));
        QCOMPARE(pdfPages(reportDialogs_.fileName), 2);
        QVERIFY(!dm_->TblItem.editing());
        QVERIFY(form_->statusBar()->currentMessage().startsWith(QLatin1String("Report saved as ")));
    }

    // Printing to Qt's PDF printer sends the saved report's vector pages: the same text, no page
    // turned into a picture, scaled to the chosen paper, the chosen pages; a status line says so.
    void printsTheSavedPagesOnTheChosenPaper_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("status");
        QTest::newRow("A4, all pages")
            << int(QPageSize::A4) << 0 << 0 << "595.28 x 841.89 pts (A4)" << 2 << "2 pages on A4";
        QTest::newRow("Letter, all pages") << int(QPageSize::Letter) << 0 << 0 << "612 x 792 pts (letter)"
                                           << 2 << "2 pages on Letter / ANSI A";
        QTest::newRow("A4, page 2") << int(QPageSize::A4) << 2 << 2 << "595.28 x 841.89 pts (A4)" << 1
                                    << "1 page on A4";
    }
    void printsTheSavedPagesOnTheChosenPaper() {
        QFETCH(int, paper);
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(QString, pageSize);
        QFETCH(int, pages);
        QFETCH(QString, status);
        openCase5();
        reportDialogs_.fileName = file("saved.pdf");
        action()->ReportBtn->click();
        reportDialogs_.output = ReportDialogs::Output::Print;
        reportDialogs_.printerFile = file("printed.pdf");
        reportDialogs_.paper = QPageSize(QPageSize::PageSizeId(paper));
        reportDialogs_.fromPage = fromPage;
        reportDialogs_.toPage = toPage;
        action()->ReportBtn->click();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        QCOMPARE(reportDialogs_.asked, (QStringList{"choose", "file", "choose", "printer"}));
        QCOMPARE(reportDialogs_.pagesOffered, 2);
        const QString printed = reportDialogs_.printerFile;
        QCOMPARE(pdfPages(printed), pages);
        QVERIFY2(pdfInfo(printed).contains(pageSize), qPrintable(pdfInfo(printed)));
        QCOMPARE(pdfImageCount(printed), 0);
        if (fromPage == 0)
            QCOMPARE(drawnText(printed), drawnText(reportDialogs_.fileName));
        else
            QVERIFY(pdfText(printed).contains(QLatin1String("CSF report: antibody indices")));
        const QString shown = form_->statusBar()->currentMessage();
        QVERIFY2(shown.startsWith(QLatin1String("Report printed to ") + QDir::toNativeSeparators(printed)) &&
                     shown.endsWith(status),
                 qPrintable(shown));
    }

    // The window shows "1,35" in German: the report, which writes "1.35", says so.
    void aDecimalCommaOnScreenIsExplainedOnTheReport() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        openCase5();
        QVERIFY(data()->findChild<IndicesBlock*>()->text().contains(QLatin1String("1,35")));
        reportDialogs_.fileName = file("german.pdf");
        action()->ReportBtn->click();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        const QString text = pdfText(reportDialogs_.fileName);
        QVERIFY2(text.contains(QLatin1String("1.35 (cut-off 0.7): raised")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("written with a decimal point")), qPrintable(text));
    }

    void cancellingWritesNothing() {
        openCase5();
        reportDialogs_.output = ReportDialogs::Output::Cancel;
        action()->ReportBtn->click();
        QCOMPARE(reportDialogs_.asked, (QStringList{"choose"}));
        reportDialogs_ = ScriptedReportDialogs{}; // the file dialog cancelled
        action()->ReportBtn->click();
        reportDialogs_.output = ReportDialogs::Output::Print; // the print dialog cancelled
        action()->ReportBtn->click();
        QCOMPARE(QDir(dir_->path()).entryList({"*.pdf"}), QStringList());
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void aValueStillBeingTypedReachesTheReport() {
        click("CornerDiagnostic");
        workPages()->setCurrentWidget(data());
        NumberBox* albC = data()->box(csf::Analyte::Alb, BoxPart::CSF);
        albC->setFocus();
        QApplication::processEvents();
        albC->selectAll();
        QTest::keyClicks(albC, QStringLiteral("333"));
        data()->box(csf::Analyte::Alb, BoxPart::Serum)->setValue(45);
        reportDialogs_.fileName = file("typed.pdf");
        action()->ReportShortcut->trigger();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        const QString report = pdfText(reportDialogs_.fileName);
        QVERIFY(report.contains(QLatin1String("Albumin 333.00 mg/l")));
        QVERIFY2(report.contains(QLatin1String("Rec. No.: not yet archived")), qPrintable(report));
        // No measles, rubella or VZV index: the window and the report both say so.
        QVERIFY2(report.contains(QLatin1String("not tested")), qPrintable(report));
        auto* block = data()->findChild<IndicesBlock*>();
        QVERIFY2(block->text().simplified().contains(QLatin1String("MRZ reaction: not tested")),
                 qPrintable(block->text()));
    }

    void headerAndCutOffComeFromTheSettings() {
        {
            QSettings settings(QStringLiteral("Spinora3"), QStringLiteral("Spinora3"));
            settings.setValue(QStringLiteral("report/labName"), QStringLiteral("Liquor Lab North"));
            settings.setValue(QStringLiteral("report/labAddress"),
                              QStringLiteral("Main Street 5\n00000 City"));
            settings.setValue(QStringLiteral("report/kappaCutoff"), 150.0);
        }
        openCase5();
        reportDialogs_.fileName = file("lab.pdf");
        action()->ReportBtn->click();
        const QString text = pdfText(reportDialogs_.fileName);
        QVERIFY2(text.contains(QLatin1String("Liquor Lab North")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("00000 City")));
        QVERIFY(text.contains(QLatin1String("123.7 (cut-off 150): not raised")));
    }

    void aFileThatCannotBeWrittenIsReported() {
        openCase5();
        reportDialogs_.fileName = file("missing/report.pdf");
        action()->ReportBtn->click();
        QCOMPARE(dialogs_.errors.size(), 1);
        QVERIFY(dialogs_.errors.first().contains(QLatin1String("cannot be written")));
    }

    void dataPageShowsTheIndicesOfTheRecord() {
        openCase5();
        auto* block = data()->findChild<IndicesBlock*>();
        QVERIFY(block && block->isVisible());
        QVERIFY2(
            block->text().simplified().contains(QLatin1String("Kappa index 123.7 (raised, cut-off 6.1)")),
            qPrintable(block->text()));
        QVERIFY(block->text().simplified().contains(QLatin1String("IgG index 1.35 (raised")));
        QVERIFY(block->text().simplified().contains(QLatin1String("Barrier: normal")));
        QVERIFY(block->text().simplified().contains(QLatin1String("MRZ reaction: positive")));
    }
};

QTEST_MAIN(ReportActionTest)
#include "report_action_test.moc"
