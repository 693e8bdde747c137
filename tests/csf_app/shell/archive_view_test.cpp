// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests of the archive view's list and of the dates on the CSF Data page: the search
// narrows the list, a chosen row opens its record, the navigator counts "record n of m", and
// the age at sampling sets the albumin limit of an infant.
#include "csf_app/shell/archive_browser.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/record_navigator.h"
#include "csf_app/shell/work_pages.h"
#include "tests/csf_app/shell/main_form_fixture.h"

#include "csf_app/archive/data_module.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class ArchiveViewTest : public QObject, private MainFormFixture {
    Q_OBJECT

private:
    ArchiveBrowser* browser() const { return data()->ArchiveListPanel; }
    QAbstractItemModel* list() const { return browser()->ArchiveList->model(); }
    QString position() const { return data()->MainNavigator->Position->text(); }
    void typeInto(QWidget* target, const QString& text) {
        target->setFocus();
        QApplication::processEvents();
        QVERIFY(target->hasFocus());
        if (auto* line = qobject_cast<QLineEdit*>(target)) {
            line->selectAll();
            typeText(line, text);
        } else {
            QTest::keyClicks(target, text);
        }
        box("Alter")->setFocus(); // leaving the control runs its rule
        QApplication::processEvents();
    }
    // Key by key, as typed; QTest's key clicks take Latin-1 letters only.
    static void typeText(QLineEdit* line, const QString& text) {
        for (const QChar c : text)
            line->insert(QString(c));
    }
    // A record typed in the work view and saved to the archive.
    void archive(const QString& name, const QString& albC) {
        typeInto(data()->PName, name);
        typeInto(box("Alb_S"), QStringLiteral("25"));
        typeInto(box("Alb_C"), albC);
        data()->ArchiveBtn->click();
    }
    void openArchiveList() {
        menueButton()->click();
        click("CornerArchive");
        workPages()->setCurrentIndex(0);
        QApplication::processEvents();
    }
    QStringList listedNames() const {
        QStringList names;
        for (int row = 0; row < list()->rowCount(); ++row)
            names << list()->index(row, 1).data().toString();
        return names;
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        makeArchiveFolder();
        startForm();
        dialogs_.errors.clear();
    }
    void cleanup() {
        closeForm();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    }

    void searchNarrowsTheListAndARowOpensItsRecord() {
        click("CornerDiagnostic");
        QVERIFY(!browser()->isVisible());
        archive(QStringLiteral("Müller, Anna"), QStringLiteral("200"));
        archive(QStringLiteral("Schmidt"), QStringLiteral("250"));
        archive(QStringLiteral("MULLER Jörg"), QStringLiteral("300"));
        openArchiveList();
        QVERIFY(browser()->isVisible());
        QCOMPARE(listedNames(), (QStringList{"Müller, Anna", "Schmidt", "MULLER Jörg"}));
        QCOMPARE(position(), QStringLiteral("record 1 of 3"));

        typeText(browser()->ArchiveSearch, QStringLiteral("mül"));
        QCOMPARE(listedNames(), (QStringList{"Müller, Anna", "MULLER Jörg"}));
        typeText(browser()->ArchiveSearch, QStringLiteral("ler j"));
        QCOMPARE(listedNames(), QStringList{"MULLER Jörg"});

        // Enter on the row opens the record; the navigator counts in the archive view.
        browser()->ArchiveList->setFocus();
        browser()->ArchiveList->setCurrentIndex(list()->index(0, 0));
        QTest::keyClick(browser()->ArchiveList, Qt::Key_Return);
        QCOMPARE(data()->PName->text(), QStringLiteral("MULLER Jörg"));
        QCOMPARE(data()->LblID->text(), QStringLiteral("103"));
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("12.0"));
        QCOMPARE(position(), QStringLiteral("record 3 of 3"));
        data()->MainNavigator->button(csf::NavButton::Prior)->click();
        QCOMPARE(position(), QStringLiteral("record 2 of 3"));
        QCOMPARE(data()->PName->text(), QStringLiteral("Schmidt"));
        data()->MainNavigator->button(csf::NavButton::First)->click();
        QCOMPARE(position(), QStringLiteral("record 1 of 3"));

        // A double click opens a record as well; a click on a column head sorts by it.
        browser()->ArchiveSearch->clear();
        browser()->ArchiveList->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
        QCOMPARE(listedNames(), (QStringList{"MULLER Jörg", "Schmidt", "Müller, Anna"}));
        QWidget* viewport = browser()->ArchiveList->viewport();
        const QRect row = browser()->ArchiveList->visualRect(list()->index(1, 1));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, row.center()); // the first click of the two
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, row.center());
        QCOMPARE(data()->PName->text(), QStringLiteral("Schmidt"));
        QCOMPARE(position(), QStringLiteral("record 2 of 3"));

        // Deleting through the navigator takes the record off the list.
        data()->MainNavigator->button(csf::NavButton::Delete)->click();
        QCOMPARE(listedNames(), (QStringList{"MULLER Jörg", "Müller, Anna"}));
        QCOMPARE(position(), QStringLiteral("record 2 of 2"));
    }

    // The record on the CSF Data page is always the highlighted row of the list.
    void theShownRecordIsTheHighlightedRow() {
        click("CornerDiagnostic");
        archive(QStringLiteral("Müller, Anna"), QStringLiteral("200"));
        archive(QStringLiteral("Schmidt"), QStringLiteral("250"));
        archive(QStringLiteral("MULLER Jörg"), QStringLiteral("300"));
        archive(QStringLiteral("Zimmermann"), QStringLiteral("350"));
        openArchiveList();
        QTableView* view = browser()->ArchiveList;
        auto highlighted = [&] {
            const QModelIndex current = view->currentIndex();
            return current.isValid() && view->selectionModel()->isRowSelected(current.row())
                       ? list()->index(current.row(), 1).data().toString()
                       : QString();
        };
        QCOMPARE(highlighted(), data()->PName->text());

        // A single click shows the record of its row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(list()->index(2, 1)).center());
        QCOMPARE(data()->PName->text(), QStringLiteral("MULLER Jörg"));
        QCOMPARE(highlighted(), data()->PName->text());
        // The arrow keys too.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(data()->PName->text(), QStringLiteral("Zimmermann"));
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(data()->PName->text(), QStringLiteral("Schmidt"));
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("10.0"));
        QCOMPARE(highlighted(), data()->PName->text());

        // A search shows its first hit.
        typeText(browser()->ArchiveSearch, QStringLiteral("mül"));
        QCOMPARE(data()->PName->text(), QStringLiteral("Müller, Anna"));
        QCOMPARE(highlighted(), data()->PName->text());
        typeText(browser()->ArchiveSearch, QStringLiteral("ler j"));
        QCOMPARE(data()->PName->text(), QStringLiteral("MULLER Jörg"));
        QCOMPARE(highlighted(), data()->PName->text());

        // A search that matches nothing shows no record, says so and reports nothing.
        typeText(browser()->ArchiveSearch, QStringLiteral("x"));
        QCOMPARE(list()->rowCount(), 0);
        QCOMPARE(data()->PName->text(), QString());
        QVERIFY(data()->PName->isReadOnly());
        QCOMPARE(box("Alb_Q")->text(), QString());
        QVERIFY2(form_->statusBar()->currentMessage().contains(QLatin1String("No archive record matches")),
                 qPrintable(form_->statusBar()->currentMessage()));
        QVERIFY(!form_->findChild<QPushButton*>(QStringLiteral("ReportBtn"))->isEnabled());
        // Going back to a matching search shows its hit again, the name untouched.
        QTest::keyClick(browser()->ArchiveSearch, Qt::Key_Backspace);
        QCOMPARE(data()->PName->text(), QStringLiteral("MULLER Jörg"));
        QCOMPARE(highlighted(), data()->PName->text());
        QVERIFY(form_->findChild<QPushButton*>(QStringLiteral("ReportBtn"))->isEnabled());

        // The navigator leaves the search: the whole list shows the record it moved to.
        data()->MainNavigator->button(csf::NavButton::Next)->click();
        QCOMPARE(browser()->ArchiveSearch->text(), QString());
        QCOMPARE(data()->PName->text(), QStringLiteral("Zimmermann"));
        QCOMPARE(highlighted(), data()->PName->text());
        // A new order keeps the row of the shown record highlighted.
        view->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
        QCOMPARE(highlighted(), data()->PName->text());
        closeForm();
        const csf::Tdm reread(std::filesystem::path(dir_->path().toStdString()) / "ITEM.DB");
        for (const csf::Record& r : reread.TblItem.records())
            QVERIFY(!r.asString("NAME").empty());
    }

    void infantAlbuminLimitComesFromTheTwoDates_data() {
        QTest::addColumn<QDate>("sampled");
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("age");
        // The window writes the age as the report does.
        QTest::newRow("2 months: limit 15") << QDate(2025, 3, 15) << false << QStringLiteral("59 days");
        QTest::newRow("4 months: limit 10") << QDate(2025, 5, 15) << true << QStringLiteral("4 months");
    }
    void infantAlbuminLimitComesFromTheTwoDates() {
        QFETCH(QDate, sampled);
        QFETCH(bool, red);
        QFETCH(QString, age);
        click("CornerDiagnostic");
        setDate(data()->Geburtsdatum, QDate(2025, 1, 15));
        setDate(data()->SampleDate, sampled);
        QCOMPARE(data()->LblSamplingAge->text(), QStringLiteral("Age at sampling: %1").arg(age));
        typeInto(box("Alb_S"), QStringLiteral("25"));
        typeInto(box("Alb_C"), QStringLiteral("300"));
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("12.0"));
        const QColor shown = box("Alb_Q")->palette().color(QPalette::Text);
        QCOMPARE(shown.red() > 2 * std::max(shown.green(), shown.blue()), red);
        QCOMPARE(box("Alb_Q")->font().bold(), red);
        QCOMPARE(dm_->TblItem.current()->asString("SAMPLE_DATE"),
                 sampled.toString(Qt::ISODate).toStdString());

        // Saved and opened again in the archive view, the dates and the colour stay.
        data()->ArchiveBtn->click();
        openArchiveList();
        QCOMPARE(data()->Geburtsdatum->value(), std::optional<QDate>(QDate(2025, 1, 15)));
        QCOMPARE(data()->SampleDate->value(), std::optional<QDate>(sampled));
        QCOMPARE(list()->index(0, 4).data().toString(), red ? QStringLiteral("above") : QString());
    }
};

QTEST_MAIN(ArchiveViewTest)
#include "archive_view_test.moc"
