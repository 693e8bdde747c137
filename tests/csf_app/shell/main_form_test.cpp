// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests of the CSF app: what only the window shows (pages after clicks, boxes that turn
// read-only, rules that fire on leaving a box, the colour of the albumin quotient, diagrams
// built on page changes). The rules themselves are tested in their libraries.
#include "csf_app/shell/antibody_page.h"
#include "csf_app/shell/archive_browser.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/indices_block.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/record_navigator.h"
#include "csf_app/shell/report_action.h"
#include "csf_app/shell/svg_view.h"
#include "csf_app/shell/text_pager.h"
#include "csf_app/shell/text_view.h"
#include "csf_app/shell/work_pages.h"
#include "tests/csf_app/shell/main_form_fixture.h"
#include "tests/csf_app/shell/scripted_report_dialogs.h"
#include <QCheckBox>
#include <QDate>

#include "csf_app/archive/data_module.h"
#include "csf_app/calc/record_derivation.h"
#include "csf_app/diagrams/igx_document.h"
#include "csf_app/diagrams/vexa_page_document.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// WCAG contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast between the darkest and the lightest pixel of a widget's picture: its text
// against its background.
double shownContrast(QWidget* w) {
    const QImage image = w->grab().toImage();
    QColor darkest = Qt::white, lightest = Qt::black;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
            if (c.lightness() > lightest.lightness())
                lightest = c;
        }
    return contrast(darkest, lightest);
}

} // namespace

class MainFormTest : public QObject, private MainFormFixture {
    Q_OBJECT

private:
    QWidget* shownPage() const { return child<QStackedWidget>("TabControl1")->currentWidget(); }
    QWidget* page(csf::MainPage p) const { return form_->mainPageWidget(p); }
    // Types into a box without leaving it.
    void typeInto(NumberBox* target, const QString& text) {
        target->setFocus();
        QApplication::processEvents();
        QVERIFY(target->hasFocus());
        target->selectAll();
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClicks(target, text);
    }
    void leaveBox() {
        data()->PName->setFocus();
        QApplication::processEvents();
    }
    void type(const char* name, const QString& text) {
        typeInto(box(name), text);
        leaveBox();
    }
    QString status() const { return form_->statusBar()->currentMessage(); }
    const csf::Record& record() const { return *dm_->TblItem.current(); }
    AntibodyPage* antibodyPage() const { return workPages()->TabAntibodyIndex; }
    NumberBox* headerBox(const char* name) const {
        return antibodyPage()->findChild<NumberBox*>(QString::fromLatin1(name));
    }
    // Focuses a box and leaves it without typing.
    void passThrough(NumberBox* target) {
        target->setFocus();
        QApplication::processEvents();
        QVERIFY(target->hasFocus());
        leaveBox();
    }
    // An archive record typed in the work view and saved: record 101.
    void archiveOneRecord(const QString& name) {
        click("CornerDiagnostic");
        type("Alb_C", "220");
        type("Alb_S", "45");
        type("IgG_C", "78");
        type("IgG_S", "12");
        data()->PName->setFocus();
        QTest::keyClicks(data()->PName, name);
        box("Alb_C")->setFocus();
        QApplication::processEvents();
        data()->ArchiveBtn->click();
        menueButton()->click();
        click("CornerArchive");
    }
    QList<bool> visibleWorkTabs() const {
        QList<bool> visible;
        for (int i = 0; i < workPages()->count(); ++i)
            visible << workPages()->isTabVisible(i);
        return visible;
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        makeArchiveFolder(); // a new, empty archive for every test
        dialogs_ = RecordingDialogs();
        startForm();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    }
    void cleanup() { closeForm(); }

    void splashReachesStartScreenAfterSixTicks() {
        QCOMPARE(form_->startCounter(), 0);
        QCOMPARE(child<QStackedWidget>("TabControl2")->currentWidget(), child<SvgView>("Image1"));
        QWidget* expected[] = {child<SvgView>("Image2"), child<SvgView>("Image1"), child<SvgView>("Image2"),
                               child<SvgView>("Image1"), child<SvgView>("Image2")};
        for (QWidget* picture : expected) {
            form_->StartTimerTimer();
            QCOMPARE(child<QStackedWidget>("TabControl2")->currentWidget(), picture);
            QVERIFY(splashTimer()->isActive());
        }
        form_->StartTimerTimer();
        QCOMPARE(child<QStackedWidget>("TabControl2")->currentWidget(), child<QWidget>("TabStartScreen"));
        QCOMPARE(form_->startCounter(), 6);
        QVERIFY(!splashTimer()->isActive());
    }

    void menueDuringSplashShowsStartScreenUntilNextTick() {
        form_->StartTimerTimer();
        menueButton()->click();
        QCOMPARE(child<QStackedWidget>("TabControl2")->currentWidget(), child<QWidget>("TabStartScreen"));
        form_->StartTimerTimer();
        QCOMPARE(child<QStackedWidget>("TabControl2")->currentWidget(), child<SvgView>("Image1"));
    }

    void menueLeadsBackToTheMenuOfThePage_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("expected");
        const int start = int(csf::MainPage::TabItemStart);
        QTest::newRow("help") << QStringList{"HelpButton"} << start;
        QTest::newRow("tutorial") << QStringList{"CornerTutorial"} << start;
        QTest::newRow("references") << QStringList{"CornerReference"} << start;
        QTest::newRow("introduction")
            << QStringList{"CornerTutorial", "CornerButton12"} << int(csf::MainPage::Tutorial);
        QTest::newRow("disease") << QStringList{"CornerTutorial", "CornerButton10", "CornerButton21"}
                                 << int(csf::MainPage::TabDifferentialDiagnostic);
        QTest::newRow("example") << QStringList{"CornerTutorial", "CornerButton14", "CornerButton7"}
                                 << int(csf::MainPage::TabBasicDataInterPre);
        QTest::newRow("archive") << QStringList{"CornerArchive"} << start;
        QTest::newRow("own") << QStringList{"CornerDiagnostic"} << start;
    }
    void menueLeadsBackToTheMenuOfThePage() {
        QFETCH(QStringList, clicks);
        QFETCH(int, expected);
        for (const QString& name : clicks)
            click(name.toLatin1().constData());
        QVERIFY(shownPage() != page(csf::MainPage::TabItemStart));
        menueButton()->click();
        QCOMPARE(shownPage(), page(csf::MainPage(expected)));
        if (expected == int(csf::MainPage::TabItemStart))
            QCOMPARE(child<QStackedWidget>("TabControl2")->currentWidget(), child<QWidget>("TabStartScreen"));
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void helpPressedTwiceLoadsOnce() {
        child<QAbstractButton>("HelpButton")->click();
        QCOMPARE(shownPage(), page(csf::MainPage::TabItemHelp));
        QVERIFY(!child<TextView>("RE_HELP")->isEmpty());
        menueButton()->click();
        child<QAbstractButton>("HelpButton")->click();
        QCOMPARE(shownPage(), page(csf::MainPage::TabItemHelp));
        QCOMPARE(child<TextView>("RE_HELP")->loadCount(), 1);
        QVERIFY(child<TextView>("RE_HELP")->isReadOnly());
        QVERIFY(child<TextView>("RE_HELP")->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    }

    void exampleTopicsShowTheirPageSets() {
        click("CornerTutorial");
        click("CornerButton14");
        click("CornerButton17"); // "Acute Antibody response"
        QCOMPARE(shownPage(), page(csf::MainPage::TabItemArchive));
        QCOMPARE(visibleWorkTabs(), (QList<bool>{true, false, false, true, false}));
        QCOMPARE(workPages()->currentWidget(), workPages()->TabAntibodyIndex);
        QCOMPARE(data()->LblID->text(), QStringLiteral("4"));
        menueButton()->click();
        QCOMPARE(shownPage(), page(csf::MainPage::TabBasicDataInterPre));
        click("CornerButton37"); // " Blood contamination "
        QCOMPARE(visibleWorkTabs(), (QList<bool>{false, false, false, false, true}));
        QCOMPARE(workPages()->currentWidget(), workPages()->TabComments);
        QCOMPARE(workPages()->PC_Comments->currentWidget()->objectName(),
                 QStringLiteral("PageBloodContamination"));
        QVERIFY(!workPages()
                     ->PC_Comments->findChild<TextView*>(QStringLiteral("RE_BloodContamination"))
                     ->isEmpty());
        menueButton()->click();
        menueButton()->click();
        menueButton()->click();
        click("CornerArchive");
        QCOMPARE(visibleWorkTabs(), (QList<bool>{true, true, true, true, false}));
        QCOMPARE(workPages()->currentWidget(), workPages()->TabGraphic);
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void diseasePageShowsPictureFirstAndLoadsTextOnce() {
        click("CornerTutorial");
        click("CornerButton10");
        click("CornerButton21"); // "Neuroborreliosis"
        QCOMPARE(shownPage(), page(csf::MainPage::TabSorelgram));
        auto* tabs = form_->findChild<QTabWidget*>(QStringLiteral("TCNeuroborreliosis"));
        QCOMPARE(tabs->currentIndex(), 1);
        auto* text = form_->findChild<TextView*>(QStringLiteral("RE_Neuroborreliosis"));
        QVERIFY(!text->isEmpty());
        QVERIFY(!form_->findChild<SvgView*>(QStringLiteral("Neuroborreliosis_Image"))->document().empty());
        tabs->setCurrentIndex(0);
        menueButton()->click();
        click("CornerButton21");
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(text->loadCount(), 1);
    }

    void entryRuleFiresOnLeavingABoxNotOnEachKeystroke_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("serum");
        QTest::addColumn<QString>("quotient");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "12.0"
                                 << "2.1";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "12,0"
                                << "2,1";
    }
    void entryRuleFiresOnLeavingABoxNotOnEachKeystroke() {
        QFETCH(QLocale, locale);
        QFETCH(QString, serum);
        QFETCH(QString, quotient);
        QLocale::setDefault(locale);
        click("CornerDiagnostic");
        type("IgG_C", "25");
        const QString untouched = box("IgG_Q")->text();
        typeInto(box("IgG_S"), serum);
        QCOMPARE(box("IgG_Q")->text(), untouched);
        leaveBox();
        QCOMPARE(box("IgG_Q")->text(), quotient);
        QCOMPARE(dm_->TblItem.current()->asDouble("IGG_Q"), 2.1);
    }

    void browsingViewMakesBoxesReadOnly() {
        click("CornerTutorial");
        click("CornerButton14");
        click("CornerButton7");
        workPages()->setCurrentIndex(0);
        const QString before = box("Alb_C")->text();
        typeInto(box("Alb_C"), "999");
        QVERIFY(box("Alb_C")->isReadOnly());
        leaveBox();
        QCOMPARE(box("Alb_C")->text(), before);
        QCOMPARE(dm_->TblItem.current()->asDouble("ALB_C"), 220.0);
        QVERIFY(!dm_->TblItem.editing());
        QVERIFY(!workPages()->TabAntibodyIndex->Panel_AI->isEnabled());

        menueButton()->click();
        menueButton()->click();
        menueButton()->click();
        click("CornerDiagnostic");
        typeInto(box("Alb_C"), "999");
        QVERIFY(!box("Alb_C")->isReadOnly());
        leaveBox();
        QCOMPARE(dm_->TblItem.current()->asDouble("ALB_C"), 999.0);
    }

    void albuminQuotientTurnsRedAboveTheAgeLimit() {
        click("CornerDiagnostic");
        type("Alter", "60");
        type("Alb_S", "45");
        const QColor text = box("Alb_Q")->palette().color(QPalette::Text);
        type("Alb_C", "370"); // 8.2 above the limit 8.0 at 60 years
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("8.2"));
        const QColor marked = box("Alb_Q")->palette().color(QPalette::Text);
        QVERIFY(marked.red() > 2 * std::max(marked.green(), marked.blue()));
        QVERIFY(box("Alb_Q")->font().bold());
        type("Alb_C", "360"); // 8.0, the limit itself
        QCOMPARE(box("Alb_Q")->palette().color(QPalette::Text), text);
        QVERIFY(!box("Alb_Q")->font().bold());
    }

    void tooLowSerumAlbuminIsSaidOncePerChangeAndEmptiesTheQuotient() {
        click("CornerDiagnostic");
        type("Alb_C", "220");
        type("Alb_S", "45");
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("4.8"));
        const QString error = QStringLiteral("Serum albumin too low to form the albumin quotient");
        type("Alb_S", "0.03"); // rounds to zero tenths: no albumin quotient can be formed
        QCOMPARE(status(), error);
        QCOMPARE(box("Alb_S")->text(), QStringLiteral("0.03"));
        QCOMPARE(record().asDouble("ALB_S"), 0.03);
        QVERIFY(box("Alb_Q")->text().isEmpty());
        QVERIFY(record().isEmpty("ALB_Q"));
        QVERIFY(box("Alb_S")->isMarked());
        // Passing through the albumin boxes again repeats nothing and swallows nothing.
        form_->statusBar()->clearMessage();
        passThrough(box("Alb_C"));
        passThrough(box("Alb_S"));
        typeInto(box("IgG_C"), "78");
        QCOMPARE(box("IgG_C")->text(), QStringLiteral("78"));
        leaveBox();
        QVERIFY(status().isEmpty());
        QVERIFY(dialogs_.errors.isEmpty());
        QVERIFY(box("Alb_Q")->text().isEmpty());
        type("Alb_S", "0.02");
        QCOMPARE(status(), error);
        type("Alb_S", "45");
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("4.8"));
        QVERIFY(!box("Alb_S")->isMarked());
        QVERIFY(status().isEmpty()); // the error holds no longer
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void headerBoxesOfTheAntibodyPageWriteOnlyWhatWasTyped() {
        click("CornerDiagnostic");
        type("Alb_C", "220");
        type("Alb_S", "45");
        type("IgG_C", "78");
        type("IgG_S", "12");
        const double limit = record().asDouble("IGG_LIM");
        QVERIFY(limit > 3.3116 && limit < 3.3117);
        workPages()->setCurrentWidget(antibodyPage());
        for (const char* name : {"QLim_G", "QLim_M", "QAlb_2", "QIgG_2", "QIgM_2"}) {
            QVERIFY(!headerBox(name)->isReadOnly());
            passThrough(headerBox(name));
        }
        QCOMPARE(record().asDouble("IGG_LIM"), limit);
        QCOMPARE(record().asDouble("IGG_Q"), 6.5);
        QVERIFY(record().isEmpty("IGM_Q"));
        typeInto(headerBox("QLim_G"), "3.5");
        leaveBox();
        QCOMPARE(record().asDouble("IGG_LIM"), 3.5);
    }

    void entryBoxesPassedThroughWriteNothing() {
        click("CornerDiagnostic");
        type("Alb_C", "220");
        type("Alb_S", "45");
        for (const char* name : {"IgA_C", "IgA_S", "IgA_Q"})
            passThrough(box(name));
        typeInto(box("IgG_C"), "20mg");
        leaveBox();
        for (const char* name : {"IGA_C", "IGA_S", "IGA_Q", "IGG_C", "IGG_S", "IGG_Q"})
            QVERIFY2(record().isEmpty(csf::FieldName::at(name)), name);
        for (const char* name : {"IgA_C", "IgA_S", "IgA_Q", "IgG_S", "IgG_Q"})
            QVERIFY2(box(name)->text().isEmpty(), name);
    }

    void headerBoxesAreReadOnlyInBrowsingViews() {
        archiveOneRecord("Miller");
        workPages()->setCurrentWidget(antibodyPage());
        for (const char* name : {"QLim_G", "QLim_M", "QAlb_2", "QIgG_2", "QIgM_2"}) {
            QVERIFY2(headerBox(name)->isReadOnly(), name);
            passThrough(headerBox(name));
        }
        typeInto(headerBox("QAlb_2"), "3");
        leaveBox();
        data()->MainNavigator->button(csf::NavButton::First)->click();
        QCOMPARE(record().asDouble("ALB_Q"), 4.8);
        const double limit = record().asDouble("IGG_LIM");
        QVERIFY(limit > 3.3116 && limit < 3.3117);
        QVERIFY(!dm_->TblItem.editing());
    }

    void numbersReadWithEitherDecimalSeparator_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("en comma") << en << "0,500" << 0.5 << "0.50";
        QTest::newRow("en short comma") << en << "1,4" << 1.4 << "1.40";
        QTest::newRow("en point") << en << "3.1" << 3.1 << "3.10";
        QTest::newRow("de point") << de << "0.500" << 0.5 << "0,50";
        QTest::newRow("de short point") << de << "3.1" << 3.1 << "3,10";
        QTest::newRow("de comma") << de << "1,400" << 1.4 << "1,40";
        QTest::newRow("de exponent") << de << "2,5e1" << 25.0 << "25,00";
    }
    void numbersReadWithEitherDecimalSeparator() {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QLocale::setDefault(locale);
        click("CornerDiagnostic");
        type("IgG_C", typed);
        QCOMPARE(box("IgG_C")->text(), shown);
        QCOMPARE(record().asDouble("IGG_C"), value);
        QVERIFY(!box("IgG_C")->isMarked());
    }

    void aTextThatIsNoNumberIsRefusedVisibly_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QLocale en(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("en unit") << en << "20mg"
                                 << "25.00";
        QTest::newRow("en two points") << en << "1.2.3"
                                       << "25.00";
        QTest::newRow("de unit") << de << "20mg"
                                 << "25,00";
        QTest::newRow("de grouped") << de << "1.234,5"
                                    << "25,00";
    }
    void aTextThatIsNoNumberIsRefusedVisibly() {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QLocale::setDefault(locale);
        click("CornerDiagnostic");
        type("IgG_C", "25");
        type("IgG_C", typed);
        QCOMPARE(box("IgG_C")->text(), kept);
        QCOMPARE(record().asDouble("IGG_C"), 25.0);
        QVERIFY(box("IgG_C")->isMarked());
        QCOMPARE(status(),
                 QStringLiteral("IgG CSF: \"%1\" is not a number; the box keeps %2").arg(typed, kept));
        type("IgG_C", "26");
        QVERIFY(!box("IgG_C")->isMarked());
        QVERIFY(status().isEmpty());
        QCOMPARE(record().asDouble("IGG_C"), 26.0);
    }

    void heldValuesAreSaid_data() {
        QTest::addColumn<bool>("antibodyPage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("IgG CSF") << false << "IgG_C"
                                 << "1e9"
                                 << "100000.00"
                                 << "IgG CSF: \"1e9\" held at the upper end of the range, 100000";
        QTest::newRow("age") << false << "Alter"
                             << "150"
                             << "120"
                             << "Age: \"150\" held at the upper end of the range, 120";
        QTest::newRow("QSpec") << true << "MEASLES_Q"
                               << "150"
                               << "100.0"
                               << "MEASLES Qspec: \"150\" held at the upper end of the range, 100";
    }
    void heldValuesAreSaid() {
        QFETCH(bool, antibodyPage);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        click("CornerDiagnostic");
        if (antibodyPage)
            workPages()->setCurrentWidget(this->antibodyPage());
        auto* target = form_->findChild<NumberBox*>(name);
        typeInto(target, typed);
        target->clearFocus();
        QApplication::processEvents();
        QCOMPARE(target->text(), shown);
        QCOMPARE(status(), message);
    }

    void concentrationsAreNeverWipedByLeavingACOrSBox_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("C then S") << "Alb_C"
                                  << "Alb_S";
        QTest::newRow("S then C") << "Alb_S"
                                  << "Alb_C";
    }
    void concentrationsAreNeverWipedByLeavingACOrSBox() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        click("CornerDiagnostic");
        type("Alb_C", "220");
        type("Alb_S", "45");
        type("Alb_C", ""); // clearing C beside a quotient keeps S
        QCOMPARE(box("Alb_S")->text(), QStringLiteral("45.00"));
        QCOMPARE(record().asDouble("ALB_S"), 45.0);
        type("Alb_S", "");
        type("Alb_Q", "4.8");
        const auto typed = [](const QString& name) { return name == QLatin1String("Alb_C") ? "250" : "40"; };
        type(first.toLatin1().constData(), QString::fromLatin1(typed(first)));
        QCOMPARE(box(first.toLatin1().constData())->text(), QString::fromLatin1(typed(first)) + ".00");
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("4.8"));
        type(second.toLatin1().constData(), QString::fromLatin1(typed(second)));
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("6.2"));
        QCOMPARE(record().asDouble("ALB_C"), 250.0);
        QCOMPARE(record().asDouble("ALB_S"), 40.0);
        QCOMPARE(record().asDouble("ALB_Q"), 6.2);
    }

    void aQuotientTypedBesideOneConcentrationClearsBothAndSaysSo() {
        click("CornerDiagnostic");
        type("IgG_S", "12");
        type("IgG_Q", "5");
        QCOMPARE(box("IgG_C")->text(), QStringLiteral("0.00"));
        QCOMPARE(box("IgG_S")->text(), QStringLiteral("0.00"));
        QCOMPARE(record().asDouble("IGG_Q"), 5.0);
        QCOMPARE(status(), QStringLiteral("IgG CSF and IgG serum set to 0 beside the typed quotient 5.0"));
        type("IgG_C", "78");
        type("IgG_S", "12");
        type("IgG_Q", "5"); // beside C and S the quotient formed from them comes back
        QCOMPARE(box("IgG_Q")->text(), QStringLiteral("6.5"));
        QCOMPARE(status(), QStringLiteral("IgG quotient 5.0 replaced by 6.5, formed from CSF and serum"));
    }

    void closingWithUnsavedWorkAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("archived");
        QTest::newRow("cancel") << int(UnsavedWorkChoice::Cancel) << false << 0;
        QTest::newRow("discard") << int(UnsavedWorkChoice::Discard) << true << 0;
        QTest::newRow("save") << int(UnsavedWorkChoice::SaveToArchive) << true << 1;
    }
    void closingWithUnsavedWorkAsks() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, archived);
        click("CornerDiagnostic");
        type("Alb_C", "220");
        typeInto(box("Alb_S"), "45"); // still being typed when the window closes
        dialogs_.unsavedWorkAnswer = UnsavedWorkChoice(answer);
        QCOMPARE(form_->close(), closed);
        QCOMPARE(dialogs_.unsavedWorkAsked, 1);
        QCOMPARE(form_->isVisible(), !closed);
        dm_->TblItem.setFilterText(std::string(csf::viewFilter(csf::RecordKind::Archive)));
        dm_->TblItem.setFiltered(true);
        QCOMPARE(dm_->TblItem.recordCount(), archived);
        if (archived) {
            QCOMPARE(record().asDouble("ALB_Q"), 4.8);
            QCOMPARE(record().asInteger("CSF_ITEM_ID"), 101);
            QCOMPARE(status(), QStringLiteral("Saved as record 101"));
        }
    }

    void noQuestionWithoutUnsavedWork() {
        click("CornerDiagnostic");
        passThrough(box("Alb_C")); // entered, nothing typed
        QVERIFY(form_->close());
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        type("Alb_C", "220");
        data()->ArchiveBtn->click();
        QCOMPARE(status(), QStringLiteral("Saved as record 101"));
        QVERIFY(form_->close());
        QCOMPARE(dialogs_.unsavedWorkAsked, 0);
    }

    void windowOpensWithinTheScreen_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("opening");
        QTest::newRow("1920x1080") << QSize(1920, 1050) << QSize(500, 900);
        QTest::newRow("1366x768") << QSize(1366, 768) << QSize(500, 720);
        QTest::newRow("1366x740 with a panel") << QSize(1366, 740) << QSize(500, 692);
    }
    void windowOpensWithinTheScreen() {
        QFETCH(QSize, available);
        QFETCH(QSize, opening);
        QCOMPARE(TCSFMainForm::openingSize(available), opening);
    }

    void everythingIsReachableInAWindowOnA768HighScreen() {
        const QSize small = TCSFMainForm::openingSize(QSize(1366, 768));
        form_->resize(small);
        QApplication::processEvents();
        QCOMPARE(form_->size(), small);
        const QRect window = form_->rect();
        auto reachable = [&](QWidget* w) {
            return w->isVisible() && window.contains(QRect(w->mapTo(form_.get(), QPoint(0, 0)), w->size()));
        };
        click("CornerDiagnostic");
        QVERIFY(reachable(data()->ArchiveBtn));
        QVERIFY(reachable(workPages()->tabBar()));
        QVERIFY(reachable(menueButton()));
        QVERIFY(reachable(form_->statusBar()));
        menueButton()->click();
        click("CornerTutorial");
        click("CornerButton10");
        for (const char* name : {"CornerButton21", "CornerButton33"}) {
            auto* button = form_->findChild<QAbstractButton*>(QString::fromLatin1(name));
            QVERIFY(button->isVisible());
        }
        QCOMPARE(form_->size(), small);
    }

    void enterCommitsABoxAndMovesToTheNext() {
        click("CornerDiagnostic");
        typeInto(box("IgG_C"), "78");
        QTest::keyClick(box("IgG_C"), Qt::Key_Return);
        QVERIFY(box("IgG_S")->hasFocus());
        QCOMPARE(record().asDouble("IGG_C"), 78.0);
        QTest::keyClicks(box("IgG_S"), "12");
        QTest::keyClick(box("IgG_S"), Qt::Key_Enter);
        QCOMPARE(box("IgG_Q")->text(), QStringLiteral("6.5"));
        QVERIFY(box("IgG_Q")->hasFocus());
    }

    void browsingViewsShowReadOnlyBoxesAndAReadableAntibodyPanel() {
        click("CornerDiagnostic");
        const QColor editable = box("Alb_C")->palette().color(QPalette::Base);
        menueButton()->click();
        click("CornerTutorial");
        click("CornerButton14");
        click("CornerButton7");
        workPages()->setCurrentIndex(0);
        QVERIFY(box("Alb_C")->isReadOnly());
        QVERIFY(box("Alb_C")->palette().color(QPalette::Base) != editable);
        workPages()->setCurrentWidget(antibodyPage());
        QWidget* panel = antibodyPage()->Panel_AI;
        QVERIFY(!panel->isEnabled());
        const AntibodyPage::Row& measles = antibodyPage()->rows()[0];
        QVERIFY(!measles.qspec->text().isEmpty());
        QVERIFY2(shownContrast(measles.qspec) >= 4.5,
                 qPrintable(QString::number(shownContrast(measles.qspec))));
        QVERIFY2(shownContrast(measles.ai) >= 4.5, qPrintable(QString::number(shownContrast(measles.ai))));
        const QPalette p = panel->palette();
        QVERIFY(contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                         p.color(QPalette::Disabled, QPalette::Window)) >= 4.5);
        QVERIFY(shownContrast(measles.n) >= 4.5);
    }

    void browsingTheArchiveNamesTheRecord() {
        archiveOneRecord("Miller");
        QCOMPARE(workPages()->currentWidget(), workPages()->TabGraphic);
        for (QLabel* line : {workPages()->IgXRecordLine, workPages()->VexaRecordLine}) {
            QVERIFY(line->text().contains(QStringLiteral("101")));
            QVERIFY(line->text().contains(QStringLiteral("Miller")));
        }
        QVERIFY(workPages()->IgXRecordLine->isVisible());
        dialogs_.answer = false;
        data()->MainNavigator->button(csf::NavButton::Delete)->click();
        QCOMPARE(dialogs_.questions, QStringList{QStringLiteral("Delete record 101 \"Miller\"?")});
    }

    void aClickSelectsTheWholeTextOfABox() {
        click("CornerTutorial");
        click("CornerButton14");
        click("CornerButton7");
        workPages()->setCurrentIndex(0);
        NumberBox* target = box("IgG_C");
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        QCOMPARE(target->selectedText(), QStringLiteral("25.00"));
    }

    void theDiagramsFollowTheRecordAndAreBuiltOnlyWhenItChanges() {
        click("CornerDiagnostic");
        WorkPages* work = workPages();
        SvgView* igx = work->CSFImage;
        SvgView* vexa = work->VeXAImage;
        type("Alb_C", "220");
        type("Alb_S", "45");
        type("VEXA_C", "10");
        typeInto(box("VEXA_S"), "20");
        work->setCurrentIndex(2); // leaves the box first: its rule runs before the drawing
        const csf::RecordDerivation d = csf::deriveRecord(*dm_->TblItem.current());
        QCOMPARE(d.vexa, (csf::VexaInputs{500, 4.8}));
        QCOMPARE(vexa->document(), csf::Show_VEXA_Diagram(d.vexa));
        QCOMPARE(igx->document(), csf::Bilde_IgX_Grafik(d.igx).text);
        QVERIFY(vexa->document().find("width=\"500\" height=\"500\"") != std::string::npos);
        const int igxBuilds = igx->documentCount();
        work->setCurrentIndex(0);
        work->setCurrentIndex(1);
        work->setCurrentIndex(3);
        QCOMPARE(igx->documentCount(), igxBuilds); // page changes alone build nothing
        work->setCurrentIndex(0);
        type("IgG_C", "78");
        type("IgG_S", "12");
        QCOMPARE(igx->documentCount(), igxBuilds + 1);
        QCOMPARE(igx->document(), csf::Bilde_IgX_Grafik(csf::deriveRecord(*dm_->TblItem.current()).igx).text);
        QCOMPARE(box("IgG_Q")->text(), QStringLiteral("6.5"));
    }

    void saveToArchiveFromAFreshWorkView() {
        click("CornerDiagnostic");
        QCOMPARE(data()->LblID->text(), QStringLiteral("new"));
        QVERIFY(data()->ArchiveBtn->isVisible());
        QVERIFY(!data()->MainNavigator->isVisible());
        type("Alb_C", "220");
        type("Alb_S", "45");
        auto* indices = data()->findChild<IndicesBlock*>();
        QVERIFY2(indices->text().simplified().contains(QLatin1String("Barrier: normal")),
                 qPrintable(indices->text()));
        data()->ArchiveBtn->click();
        QCOMPARE(data()->LblID->text(), QStringLiteral("new"));
        QVERIFY(box("Alb_C")->text().isEmpty());
        // The emptied work record has no findings, at once and not only when a box is left.
        QVERIFY2(indices->text().simplified().contains(QLatin1String("Barrier: not assessed")),
                 qPrintable(indices->text()));
        menueButton()->click();
        click("CornerArchive");
        workPages()->setCurrentIndex(0);
        QCOMPARE(data()->LblID->text(), QStringLiteral("101"));
        QCOMPARE(data()->PName->text(), QStringLiteral("1"));
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("4.8"));
        QVERIFY(!data()->ArchiveBtn->isVisible());
        QVERIFY(data()->MainNavigator->button(csf::NavButton::Delete)->isVisible());
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void typedRecordSavedToTheArchiveIsThereAfterARestart() {
        click("CornerDiagnostic");
        struct Typed {
            const char* box;
            const char* text;
        };
        const Typed typed[] = {{"Alter", "50"},         {"Alb_C", "220"}, {"Alb_S", "45"},
                               {"IgG_C", "78"},         {"IgG_S", "12"},  {"IgA_C", "3.1"},
                               {"IgA_S", "2.5"},        {"IgM_C", "0.5"}, {"IgM_S", "1.4"},
                               {"VEXA_C", "12.1"},      {"VEXA_S", "20"}, {"ZellZahl", "5"},
                               {"TotalProtein", "300"}, {"Lactat", "1.8"}};
        for (const Typed& t : typed)
            type(t.box, QString::fromLatin1(t.text));
        typeInto(workPages()->TabAntibodyIndex->rows()[0].qspec, QStringLiteral("12.8"));
        leaveBox();
        data()->ArchiveBtn->click();
        closeForm();

        startForm();
        click("CornerArchive");
        const char* expected[][2] = {{"Alb_Q", "4.8"},  {"IgG_Q", "6.5"},    {"IgA_Q", "1.2"},
                                     {"IgM_Q", "0.4"},  {"VEXA_Q", "605.0"}, {"Alter", "50"},
                                     {"ZellZahl", "5"}, {"Lactat", "1.8"}};
        for (const auto& [name, text] : expected)
            QCOMPARE(box(name)->text(), QString::fromLatin1(text));
        AntibodyPage* antibodies = workPages()->TabAntibodyIndex;
        QCOMPARE(antibodies->headerBox(ClassValueBox::QLim_G)->text(), QStringLiteral("3.31"));
        QCOMPARE(antibodies->rows()[0].ai->text(), QStringLiteral("3.87"));
        QVERIFY(antibodies->rows()[0].p->isChecked());
    }

    void deleteAsksFirstAndKeepsTheRecordOnNo() {
        click("CornerDiagnostic");
        type("Alb_C", "220");
        data()->ArchiveBtn->click();
        menueButton()->click();
        click("CornerArchive");
        dialogs_.answer = false;
        data()->MainNavigator->button(csf::NavButton::Delete)->click();
        QCOMPARE(data()->LblID->text(), QStringLiteral("101"));
        dialogs_.answer = true;
        data()->MainNavigator->button(csf::NavButton::Delete)->click();
        QCOMPARE(data()->LblID->text(), QString());
        QCOMPARE(dm_->TblItem.recordCount(), 0);
    }

    // The faults of a window whose outputs read different sources, each as a few user steps.
    // Each row is a sequence of a laboratory user after which the record must hold only what the
    // user typed or saw for that patient, and the window must stay usable from the keyboard.
    void noValueIsStoredThatTheUserDidNotTypeOrSee_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("sequence");
        QTest::newRow("birth date re-typed after Tab, de") << "de_DE" << 1;
        QTest::newRow("birth date re-typed after Ctrl+A, de") << "de_DE" << 2;
        QTest::newRow("sampling date re-typed after Tab, de") << "de_DE" << 3;
        QTest::newRow("ISO over a filled birth date, C") << "C" << 4;
        QTest::newRow("short form over a filled birth date, en_US") << "en_US" << 5;
        QTest::newRow("another patient typed over a work record") << "de_DE" << 6;
        QTest::newRow("New patient asks and empties") << "de_DE" << 7;
        QTest::newRow("Discard at close empties the work record") << "de_DE" << 8;
        QTest::newRow("save names the antibody results") << "de_DE" << 9;
        QTest::newRow("a click on an archive row shows its record") << "de_DE" << 10;
        QTest::newRow("Ctrl+P keeps the focus and works again") << "de_DE" << 11;
        QTest::newRow("Ctrl+P with the focus on Menue") << "de_DE" << 12;
        QTest::newRow("no hidden Comments tab by keyboard") << "de_DE" << 13;
    }
    void noValueIsStoredThatTheUserDidNotTypeOrSee() {
        QFETCH(QString, locale);
        QFETCH(int, sequence);
        // The date editors take the locale's form when the window is made.
        closeForm();
        QLocale::setDefault(QLocale(locale));
        startForm();
        ScriptedReportDialogs reports;
        reports.output = ReportDialogs::Output::Cancel;
        form_->findChild<ReportAction*>()->setDialogs(reports);
        auto typeDate = [this](OptionalDateEdit* edit, const QString& text, bool selectAll) {
            QLineEdit* line = edit->lineEdit();
            if (selectAll) {
                QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            } else {
                line->setFocus(Qt::TabFocusReason); // Tab selects the whole text
            }
            QTest::keyClicks(line, text);
            QTest::keyClick(line, Qt::Key_Tab);
        };
        auto storedDate = [this](csf::FieldName field) {
            return QString::fromStdString(record().asString(field));
        };
        auto typeName = [this](const QString& name) {
            data()->PName->setFocus();
            data()->PName->selectAll();
            QTest::keyClicks(data()->PName, name);
            box("Alb_C")->setFocus(); // leaving the name box commits it
            QApplication::processEvents();
        };
        auto patientX = [&] {
            type("Alb_C", "220");
            type("Alb_S", "45");
            type("IgG_C", "78");
            type("IgG_S", "12");
            typeName(QStringLiteral("Patient X"));
            workPages()->setCurrentIndex(3);
            typeInto(antibodyPage()->rows()[0].qspec, "12,8");
            workPages()->setCurrentIndex(0);
        };
        click("CornerDiagnostic");
        OptionalDateEdit* born = data()->Geburtsdatum;
        OptionalDateEdit* sampled = data()->SampleDate;
        switch (sequence) {
        case 1:
        case 2:
            typeDate(born, QStringLiteral("01.02.1980"), false);
            typeDate(born, QStringLiteral("15.06.1985"), sequence == 2);
            QCOMPARE(storedDate("Geburtsdatum"), QStringLiteral("1985-06-15"));
            QCOMPARE(born->lineEdit()->text(), QStringLiteral("15.06.1985"));
            break;
        case 3:
            typeDate(born, QStringLiteral("01.02.1980"), false);
            typeDate(sampled, QStringLiteral("01.12.2020"), false);
            typeDate(sampled, QStringLiteral("03.12.2020"), false);
            QCOMPARE(storedDate("SAMPLE_DATE"), QStringLiteral("2020-12-03"));
            QVERIFY2(data()->LblSamplingAge->text().contains(QLatin1String("40")),
                     qPrintable(data()->LblSamplingAge->text()));
            // A text that is no date is refused with the reason; the date stays.
            typeDate(sampled, QStringLiteral("33.12.2020"), true);
            QCOMPARE(storedDate("SAMPLE_DATE"), QStringLiteral("2020-12-03"));
            QCOMPARE(sampled->lineEdit()->text(), QStringLiteral("03.12.2020"));
            QVERIFY2(status().contains(QLatin1String("is not a date")), qPrintable(status()));
            break;
        case 4:
            typeDate(born, QStringLiteral("1975-03-12"), false);
            QCOMPARE(born->lineEdit()->text(), QStringLiteral("12 Mar 1975"));
            typeDate(born, QStringLiteral("1980-06-15"), false);
            QCOMPARE(storedDate("Geburtsdatum"), QStringLiteral("1980-06-15"));
            QCOMPARE(born->lineEdit()->text(), QStringLiteral("15 Jun 1980"));
            break;
        case 5:
            typeDate(born, QStringLiteral("3/12/1975"), false);
            typeDate(born, QStringLiteral("6/15/1980"), true);
            QCOMPARE(storedDate("Geburtsdatum"), QStringLiteral("1980-06-15"));
            QCOMPARE(born->lineEdit()->text(), QStringLiteral("6/15/1980"));
            break;
        case 6:
            patientX();
            menueButton()->click();
            click("CornerArchive");
            menueButton()->click();
            click("CornerDiagnostic");
            dialogs_.unsavedWorkAnswer = UnsavedWorkChoice::Discard;
            typeName(QStringLiteral("Patient Y")); // yes, another patient; discard X's values
            QCOMPARE(dialogs_.questions.size(), 1);
            QCOMPARE(record().asString("NAME"), "Patient Y");
            QVERIFY(record().isEmpty("ALB_C"));
            QVERIFY(record().isEmpty("MEASLES_QSpec"));
            QVERIFY(antibodyPage()->rows()[0].qspec->text().isEmpty());
            type("Alb_C", "300");
            type("Alb_S", "40");
            data()->ArchiveBtn->click();
            QCOMPARE(status(), QStringLiteral("Saved as record 101"));
            menueButton()->click();
            click("CornerArchive");
            QCOMPARE(record().asString("NAME"), "Patient Y");
            QVERIFY(record().isEmpty("MEASLES_QSpec"));
            QVERIFY(record().isEmpty("IGG_C"));
            break;
        case 7:
            patientX();
            dialogs_.unsavedWorkAnswer = UnsavedWorkChoice::Cancel;
            QTest::keyClick(box("Alb_C"), Qt::Key_N, Qt::ControlModifier);
            QCOMPARE(dialogs_.unsavedWorkAsked, 1);
            QCOMPARE(record().asDouble("ALB_C"), 220.0);
            dialogs_.unsavedWorkAnswer = UnsavedWorkChoice::Discard;
            data()->NewPatientBtn->click();
            QCOMPARE(dialogs_.unsavedWorkAsked, 2);
            QVERIFY(record().isEmpty("ALB_C"));
            QVERIFY(record().isEmpty("MEASLES_QSpec"));
            QVERIFY2(data()->PName->text().toInt() > 0,
                     qPrintable(data()->PName->text())); // the archive's count
            // An empty work record is not asked about.
            menueButton()->click();
            click("CornerNewPatient");
            QCOMPARE(dialogs_.unsavedWorkAsked, 2);
            QVERIFY(data()->isVisible());
            break;
        case 8: {
            patientX();
            menueButton()->click(); // the view change stores the work record
            dialogs_.unsavedWorkAnswer = UnsavedWorkChoice::Discard;
            QVERIFY(form_->close());
            QCOMPARE(dialogs_.unsavedWorkAsked, 1);
            closeForm();
            startForm();
            click("CornerDiagnostic");
            QVERIFY(record().isEmpty("ALB_C"));
            QVERIFY(record().isEmpty("MEASLES_QSpec"));
            QVERIFY(box("Alb_C")->text().isEmpty());
            break;
        }
        case 9:
            patientX();
            data()->ArchiveBtn->click();
            QCOMPARE(status(), QStringLiteral("Saved as record 101, with 1 antibody result"));
            break;
        case 10: {
            archiveOneRecord("A");
            menueButton()->click();
            click("CornerDiagnostic");
            type("Alb_C", "300");
            type("Alb_S", "40");
            typeName(QStringLiteral("B"));
            data()->ArchiveBtn->click();
            menueButton()->click();
            click("CornerArchive");
            workPages()->setCurrentIndex(0);
            QTableView* list = data()->ArchiveListPanel->ArchiveList;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(1, 1)).center());
            QCOMPARE(data()->PName->text(), QStringLiteral("B"));
            QCOMPARE(data()->LblID->text(), QStringLiteral("102"));
            QCOMPARE(box("Alb_Q")->text(), QStringLiteral("7,5"));
            break;
        }
        case 11:
        case 12: {
            QWidget* focus = sequence == 11 ? static_cast<QWidget*>(box("IgG_C")) : menueButton();
            focus->setFocus();
            QApplication::processEvents();
            for (int press = 1; press <= 2; ++press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
                QCOMPARE(reports.asked.size(), press);
                QCOMPARE(QApplication::focusWidget(), focus);
            }
            if (sequence == 11) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCOMPARE(shownPage(), page(csf::MainPage::TabItemArchive));
            }
            break;
        }
        case 13: {
            workPages()->setCurrentIndex(3);
            QTabBar* tabs = workPages()->tabBar();
            tabs->setFocus();
            QTest::keyClick(tabs, Qt::Key_Right);
            QVERIFY(workPages()->currentWidget() != workPages()->TabComments);
            workPages()->setCurrentIndex(3);
            QTest::keyClick(workPages(), Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY(workPages()->currentWidget() != workPages()->TabComments);
            break;
        }
        }
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    }

    void whatIsShownBelongsToTheRecordOnScreen_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("archive diagram after work values") << 1;
        QTest::newRow("unleft serum box before the archive") << 2;
        QTest::newRow("antibody index after albumin change") << 3;
        QTest::newRow("age typed after albumin") << 4;
        QTest::newRow("failed save") << 5;
        QTest::newRow("lone CSF value") << 6;
        QTest::newRow("QSpec boxes passed with Enter") << 7;
        QTest::newRow("ambiguous total protein") << 8;
        QTest::newRow("birth date after today") << 9;
        QTest::newRow("archive dates read-only") << 10;
    }
    void whatIsShownBelongsToTheRecordOnScreen() {
        QFETCH(int, fault);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto igxOfCurrent = [this] {
            return csf::Bilde_IgX_Grafik(csf::deriveRecord(*dm_->TblItem.current()).igx).text;
        };
        click("CornerDiagnostic");
        switch (fault) {
        case 1:
        case 2:
            archiveOneRecord("A");
            menueButton()->click();
            click("CornerDiagnostic");
            type("Alb_C", "900");
            typeInto(box("Alb_S"), "40");
            if (fault == 1) {
                type("Alb_S", "40");
                type("IgG_C", "200");
                typeInto(box("IgG_S"), "10");
            }
            menueButton()->click();
            click("CornerArchive");
            workPages()->setCurrentIndex(1);
            QVERIFY(workPages()->IgXRecordLine->text().startsWith(QStringLiteral("Rec. No. 101 ")));
            QCOMPARE(workPages()->CSFImage->document(), igxOfCurrent());
            QCOMPARE(csf::deriveRecord(*dm_->TblItem.current()).igx.albQ, 4.8);
            menueButton()->click();
            click("CornerDiagnostic"); // the work record kept what was typed, unleft box included
            QCOMPARE(dm_->TblItem.current()->asDouble("ALB_S"), 40.0);
            break;
        case 3:
            type("Alb_C", "220");
            type("Alb_S", "45");
            type("IgG_C", "78");
            type("IgG_S", "12");
            workPages()->setCurrentIndex(3);
            typeInto(antibodyPage()->rows()[0].qspec, "12,8");
            workPages()->setCurrentIndex(0);
            QCOMPARE(antibodyPage()->rows()[0].ai->text(), QStringLiteral("3,87"));
            type("Alb_C", "660");
            QCOMPARE(antibodyPage()->rows()[0].ai->text(), QStringLiteral("1,97"));
            QCOMPARE(headerBox("QLim_G")->text(), QStringLiteral("12,07"));
            break;
        case 4:
            type("Alb_C", "900");
            type("Alb_S", "40");
            QVERIFY(!box("Alb_Q")->font().bold()); // the mark is red and bold
            type("Alter", "40");
            QVERIFY(box("Alb_Q")->font().bold());
            break;
        case 5: {
            type("Alb_C", "220");
            type("Alb_S", "0,03");
            data()->ArchiveBtn->click();
            QCOMPARE(dialogs_.errors.size(), 1);
            dialogs_.errors.clear();
            QCOMPARE(data()->LblID->text(), QStringLiteral("new"));
            type("Alb_S", "45");
            menueButton()->click();
            click("CornerArchive");
            QCOMPARE(dm_->TblItem.recordCount(), 0); // nothing stored without a second save
            menueButton()->click();
            click("CornerDiagnostic");
            data()->ArchiveBtn->click();
            menueButton()->click();
            click("CornerArchive");
            QCOMPARE(data()->LblID->text(), QStringLiteral("101"));
            break;
        }
        case 6:
            type("IgG_C", "78");
            QVERIFY(dm_->TblItem.current()->isEmpty("IGG_S"));
            QVERIFY(dm_->TblItem.current()->isEmpty("IGG_Q"));
            QCOMPARE(box("IgG_S")->text(), QString());
            break;
        case 7:
            workPages()->setCurrentIndex(3);
            antibodyPage()->rows()[0].qspec->setFocus();
            QApplication::processEvents();
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            for (std::size_t i = 0; i < csf::antibodies().size(); ++i)
                QVERIFY(dm_->TblItem.current()->isEmpty(csf::AntibodyFields::of(i).qSpec));
            break;
        case 8:
            type("TotalProtein", "1.200");
            QVERIFY(dm_->TblItem.current()->isEmpty("TP"));
            QVERIFY2(status().contains(QLatin1String("write 1200 or 1,2")), qPrintable(status()));
            type("ZellZahl", "2,5");
            QVERIFY(dm_->TblItem.current()->isEmpty("Cell_Count"));
            break;
        case 9: {
            auto* born = data()->Geburtsdatum;
            born->setValue(QDate::currentDate().addDays(1));
            emit born->edited();
            QVERIFY(dm_->TblItem.current()->isEmpty("Geburtsdatum"));
            QVERIFY2(status().contains(QLatin1String("after today")), qPrintable(status()));
            QVERIFY(!born->value());
            break;
        }
        case 10:
            archiveOneRecord("A");
            QVERIFY(data()->Geburtsdatum->isReadOnly());
            QVERIFY(data()->SampleDate->isReadOnly());
            break;
        }
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
