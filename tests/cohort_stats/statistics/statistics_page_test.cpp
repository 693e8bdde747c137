// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Statistics" of VEXA: recomputed from the table, groups ticked, marker and cut-off, the
// table copied as text, and the statistics and the ROC picture saved (the PDF read back with pdftoppm).
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/ui/cohort_grid.h"
#include "cohort_stats/ui/diagram_legend.h"
#include "cohort_stats/ui/main_form.h"
#include "cohort_stats/ui/statistics_page.h"
#include "tests/support/scripted_vexa_dialogs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Kappa indices of MS and controls typed as quotients (pROC 1.18: AUC 0.82291666666666663, DeLong
// interval from 0.57353686824801442), and one OND row.
QString writeCohort(const QTemporaryDir& dir) {
    const QString path = dir.filePath("kappa.csv");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("ID,GROUP,ALB (Q),VEXA (Q)\n"
               "1,MS,5,60.5\n2,Control,4.1,8.2\n3, ms,6.2,31\n4,Ms ,4.8,12.2\n5,MS,7.1,250\n"
               "6,MS,3,18.3\n7,MS,9.0,40\n8,MS,3.9,80.3\n9,MS,6.6,20\n10,CONTROL ,5.9,10.1\n"
               "11,Control,7.3,40.1\n12,Control,6.0,9.0\n13,Control,8.8,14.4\n14,Control,7,42.7\n"
               "15,OND,6,45\n");
    return path;
}

void tick(QListWidget* list, const QString& group, bool ticked = true) {
    const auto items = list->findItems(group, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    items.front()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QString figure(QTableWidget* figures, const QString& label) {
    for (int r = 0; r < figures->rowCount(); ++r) {
        if (figures->item(r, 0)->text() == label) {
            return figures->item(r, 1)->text();
        }
    }
    return QStringLiteral("(missing)");
}

} // namespace

class StatisticsPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
    }

    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        form_ = std::make_unique<TMainForm>(*dialogs_, folder_->path().toStdString());
        form_->show();
        form_->loadFiles({writeCohort(*folder_)});
        QCOMPARE(form_->pages().tabText(2), QString("Statistics"));
        page_ = form_->findChild<StatisticsPage*>();
        QVERIFY(page_ != nullptr);
        form_->pages().setCurrentWidget(page_);
        groups_ = page_->findChild<QTableWidget*>("StatisticsTable");
        figures_ = page_->findChild<QTableWidget*>("AccuracyFigures");
        positive_ = page_->findChild<QListWidget*>("PositiveGroups");
        negative_ = page_->findChild<QListWidget*>("NegativeGroups");
    }

    void cleanup() {
        form_.reset();
        QCOMPARE(dialogs_->errors, QStringList());
    }

    void showsTheGroupsOfTheTableAndFollowsItsChanges() {
        QCOMPARE(groups_->rowCount(), 4);
        QCOMPARE(groups_->item(0, 0)->text(), QString("MS"));
        QCOMPARE(groups_->item(3, 0)->text(), QString("(all)"));
        // The spellings merged into a group are named, with the one it is shown in.
        const auto* spellings = page_->findChild<QLabel*>("GroupSpellings");
        QVERIFY(spellings != nullptr && !spellings->isHidden());
        QVERIFY2(spellings->text().contains("\"MS\" also holds the rows written \"ms\", \"Ms\"") &&
                     spellings->text().contains("\"Control\" also holds the rows written \"CONTROL\""),
                 qPrintable(spellings->text()));
        QCOMPARE(groups_->item(0, 0)->toolTip(),
                 QString("\"MS\" also holds the rows written \"ms\", \"Ms\""));
        QCOMPARE(positive_->count(), 3);
        QCOMPARE(figure(figures_, "Accuracy"), QString("choose positive and negative groups"));

        form_->pages().setCurrentIndex(1);
        form_->grid().selectRow(0); // the first MS row
        form_->BitBtn2Click();      // "Deactivate selected"
        form_->pages().setCurrentWidget(page_);
        QTRY_COMPARE(page_->statistics().groups[0].active, std::size_t(7));
        QCOMPARE(groups_->item(0, 2)->text(), QString("7"));
    }

    void tickedGroupsGiveTheAccuracy() {
        tick(positive_, "MS");
        tick(negative_, "Control");
        const auto& accuracy = page_->statistics().accuracy;
        QVERIFY(accuracy.has_value());
        QVERIFY(std::abs(accuracy->roc.auc - 0.82291666666666663) < 1e-9);
        QCOMPARE(figure(figures_, "AUC"), QString("0.8229"));
        QCOMPARE(figure(figures_, "Cases"), QString("8"));
        QCOMPARE(figure(figures_, "LR+"), QString("none"));

        // a group is on one side only: ticking MS as negative takes it off the positive side
        tick(negative_, "MS");
        QCOMPARE(positive_->findItems("MS", Qt::MatchExactly).front()->checkState(), Qt::Unchecked);
        QVERIFY(!page_->statistics().accuracy);
    }

    void eachMarkerKeepsItsCutoff() {
        auto* marker = page_->findChild<QComboBox*>("Marker");
        auto* cutoff = page_->findChild<QDoubleSpinBox*>("Cutoff");
        QCOMPARE(cutoff->value(), 6.1);
        QCOMPARE(page_->statistics().groups[0].kappaRaised.n, std::size_t(3));
        cutoff->setValue(3);
        QCOMPARE(page_->statistics().groups[0].kappaRaised.n, std::size_t(7));
        marker->setCurrentIndex(1);
        QCOMPARE(page_->statistics().marker, cohort_stats::Measure::VEXA_IF);
        QCOMPARE(cutoff->value(), 0.0);
        marker->setCurrentIndex(0);
        QCOMPARE(cutoff->value(), 3.0);
    }

    // The cut-off box reads a typed number as the grid does in the locale of the user: either
    // decimal separator, and the locale's own thousands case refused with a hint.
    void cutoffBoxReadsTypedNumbersAsTheGridDoes_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("note");
        // The kappa indices of the eight MS rows raised above the cut-off: 3 at 6.1, 6 at 4.25, 8 at 1.2.
        QTest::newRow("de_DE point") << "de_DE"
                                     << "4.25" << 4.25 << "";
        QTest::newRow("de_DE comma") << "de_DE"
                                     << "4,25" << 4.25 << "";
        QTest::newRow("de_DE 1.200") << "de_DE"
                                     << "1.200" << 6.1 << "\"1.200\" is ambiguous: write 1200 or 1,2";
        QTest::newRow("de_DE 1,200") << "de_DE"
                                     << "1,200" << 1.2 << "";
        QTest::newRow("en_US point") << "en_US"
                                     << "4.25" << 4.25 << "";
        QTest::newRow("en_US comma") << "en_US"
                                     << "4,25" << 4.25 << "";
        QTest::newRow("en_US 1,200") << "en_US"
                                     << "1,200" << 6.1 << "\"1,200\" is ambiguous: write 1200 or 1.2";
        QTest::newRow("en_GB 1.200") << "en_GB"
                                     << "1.200" << 1.2 << "";
        QTest::newRow("C 1,200") << "C"
                                 << "1,200" << 6.1 << "\"1,200\" is ambiguous: write 1200 or 1.2";
        QTest::newRow("en_US above range") << "en_US"
                                           << "5000" << 6.1 << "\"5000\" is outside 0 to 1,000";
        QTest::newRow("emptied") << "de_DE"
                                 << "" << 6.1 << "";
    }

    void cutoffBoxReadsTypedNumbersAsTheGridDoes() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, note);
        QLocale::setDefault(QLocale(locale));
        cleanup();
        init();
        auto* cutoff = page_->findChild<QDoubleSpinBox*>("Cutoff");
        auto* shownNote = page_->findChild<QLabel*>("CutoffNote");
        QVERIFY(cutoff && shownNote);
        cutoff->setFocus();
        cutoff->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(cutoff, Qt::Key_Delete);
        QTest::keyClicks(cutoff, typed);
        QTest::keyClick(cutoff, Qt::Key_Return);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(cutoff->value(), value);
        const std::size_t raised = value == 6.1 ? 3 : value == 4.25 ? 6 : 8;
        QCOMPARE(page_->statistics().groups[0].kappaRaised.n, raised);
        QCOMPARE(shownNote->text(), note);
    }

    void copiesTheTableInItsSortOrderAtFullPrecision() {
        // by rows: OND 1, Control 6, MS 8, (all) 15; kept when the statistics are recomputed
        groups_->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
        page_->refresh();
        const QStringList lines = page_->tableText().split('\n');
        QCOMPARE(lines.size(), 6); // headings, four rows, the end of the last line
        QVERIFY(lines[0].startsWith("Group\tRows\tActive\tALB_Q n\tALB_Q median"));
        QVERIFY(lines[1].startsWith("OND\t1\t1\t1\t6\t"));
        QVERIFY(lines[3].startsWith("MS\t8\t8\t8\t5.6\t4.575\t6.725\t3\t9\t"));
        // the first quartile of all kappa indices, (8.2 / 4.1 + 12.2 / 4.8) / 2, not the 2.271 shown
        QVERIFY(lines[4].startsWith("(all)\t15\t"));
        QVERIFY(lines[4].contains("\t2.270833333333333\t"));
    }

    // Copied figures paste into any spreadsheet as numbers: no group separators ("1,199" is 1.199 in a
    // German one).
    void copiesWholeNumbersWithoutGroupSeparators() {
        const QString path = folder_->filePath("large.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ID,GROUP,ALB (Q),VEXA (Q)\n");
        for (int i = 0; i < 1199; ++i) {
            file.write(QStringLiteral("%1,G,5,20\n").arg(i).toUtf8());
        }
        file.close();
        form_->loadFiles({path});
        form_->pages().setCurrentWidget(page_);
        page_->refresh();
        const QStringList lines = page_->tableText().split('\n');
        QVERIFY2(lines.size() > 1 && lines[1].startsWith("G\t1199\t1199\t1199\t"),
                 qPrintable(lines.value(1)));
    }

    void savesTheWorkbookAndTheRocPictureAsPdf() {
        tick(positive_, "MS");
        tick(negative_, "Control");
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("stats"), 1};
        page_->saveStatistics();
        QCOMPARE(cohort::openWorkbook(folder_->filePath("stats.xlsx").toStdString())->sheetNames(),
                 std::vector<std::string>{"Statistics"});
        QCOMPARE(form_->statusBar()->currentMessage(),
                 "The statistics were saved to " + folder_->filePath("stats.xlsx"));

        // 254 x 254 mm: 10 x 10 inches
        page_->findChild<QSpinBox*>("PictureWidth")->setValue(254);
        page_->findChild<QSpinBox*>("PictureHeight")->setValue(254);
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("roc"), 3};
        page_->saveRocPicture();
        const QString pdf = folder_->filePath("roc.pdf");
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(form_->statusBar()->currentMessage(), "The ROC picture was saved to " + pdf);
        const QString png = folder_->filePath("roc-page");
        QCOMPARE(QProcess::execute("pdftoppm", {"-png", "-r", "36", "-singlefile", pdf, png}), 0);
        const QImage page(png + ".png");
        QCOMPARE(page.size(), QSize(360, 360)); // 10 x 10 inches at 36 dots per inch
        // The curve is drawn in blue; the page behind it is white.
        int blue = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                blue += (c.blue() > 120 && c.red() < 80) ? 1 : 0;
            }
        }
        QVERIFY2(blue > 200, qPrintable(QString::number(blue)));
        QCOMPARE(page.pixelColor(2, 2), QColor(Qt::white));

        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("roc.gif"), 1};
        page_->saveRocPicture();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY(!QFile::exists(folder_->filePath("roc.gif")));
        dialogs_->errors.clear();

        // TIFF, the fourth type, of 127 x 63.5 mm (5 x 2.5 inches, 63 mm as the box takes whole ones) at
        // the resolution chosen
        page_->findChild<QSpinBox*>("PictureWidth")->setValue(127);
        page_->findChild<QSpinBox*>("PictureHeight")->setValue(63);
        page_->findChild<QComboBox*>("PictureDpi")->setCurrentIndex(1);
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("roc"), 4};
        page_->saveRocPicture();
        const QImage tiff(folder_->filePath("roc.tif"));
        QCOMPARE(tiff.size(), QSize(3000, 1488)); // 600 dpi
    }

    void theConfidenceLevelChangesEveryInterval() {
        tick(positive_, "MS");
        tick(negative_, "Control");
        const auto low95 = page_->statistics().accuracy->roc.aucInterval->low;
        page_->findChild<QComboBox*>("ConfidenceLevel")->setCurrentIndex(2);
        QCOMPARE(page_->statistics().level, 0.99);
        QVERIFY(page_->statistics().accuracy->roc.aucInterval->low < low95);
        bool labelled = false;
        for (int r = 0; r < figures_->rowCount(); ++r) {
            labelled = labelled || figures_->item(r, 0)->text() == "AUC 99 % CI low";
        }
        QVERIFY(labelled);
        page_->findChild<QComboBox*>("ConfidenceLevel")->setCurrentIndex(1);
    }

    void legendUnderTheDiagramNamesEachGroupsSymbol() {
        auto* legend = form_->findChild<DiagramLegend*>("GroupLegend");
        QVERIFY(legend != nullptr);
        QTRY_VERIFY(!legend->isHidden());
        QCOMPARE(legend->entries().size(), std::size_t(3)); // MS, Control, OND, each with the default symbol
        QCOMPARE(legend->entries()[1].group, std::string("Control"));

        const QString mixed = folder_->filePath("mixed.csv");
        QFile file(mixed);
        file.open(QIODevice::WriteOnly);
        file.write("ID,GROUP,ALB (Q),VEXA (Q),SYMBOLS\n1,MS,5,60.5,0\n2,MS,6,20,2\n");
        file.close();
        form_->loadFiles({mixed});
        QTRY_VERIFY(legend->isHidden());
    }

private:
    QTemporaryDir dataHome_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TMainForm> form_;
    StatisticsPage* page_ = nullptr;
    QTableWidget* groups_ = nullptr;
    QTableWidget* figures_ = nullptr;
    QListWidget* positive_ = nullptr;
    QListWidget* negative_ = nullptr;
};

QTEST_MAIN(StatisticsPageTest)
#include "statistics_page_test.moc"
