// Window tests of the CSF app: what only the window shows (pages after clicks, boxes that turn
// read-only, rules that fire on leaving a box, the colour of the albumin quotient, diagrams
// built on page changes). The rules themselves are tested in their libraries.
#include "antibody_page.h"
#include "csf_data_page.h"
#include <QCheckBox>
#include "csf_main_form.h"
#include "number_box.h"
#include "record_navigator.h"
#include "svg_view.h"
#include "text_pager.h"
#include "text_view.h"
#include "user_dialogs.h"
#include "work_pages.h"

#include "data_module.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

class RecordingDialogs : public UserDialogs {
public:
    QStringList errors;
    bool answer = true;
    void showError(QWidget*, const QString& text) override { errors << text; }
    bool confirm(QWidget*, const QString&) override { return answer; }
};

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    std::unique_ptr<csf::Tdm> dm_;
    std::unique_ptr<TCSFMainForm> form_;

    void startForm() {
        dm_ = std::make_unique<csf::Tdm>(std::filesystem::path(dir_->path().toStdString()) / "ITEM.DB");
        form_ = std::make_unique<TCSFMainForm>(*dm_, dialogs_);
        form_->StartTimer.stop();  // the tests tick the splash timer themselves
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void closeForm() {
        form_.reset();
        if (dm_)
            dm_->DataModuleDestroy();
        dm_.reset();
    }
    void click(const char* name) {
        auto* button = form_->findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        button->click();
    }
    CsfDataPage* data() const { return form_->TabControlWork->TabDaten; }
    NumberBox* box(const char* name) const { return data()->box(QString::fromLatin1(name)); }
    QWidget* shownPage() const { return form_->TabControl1->currentWidget(); }
    QWidget* page(csf::MainPage p) const { return form_->mainPageWidget(p); }
    // Types into a box without leaving it.
    void typeInto(NumberBox* target, const QString& text) {
        target->setFocus();
        QApplication::processEvents();
        QVERIFY(target->hasFocus());
        target->selectAll();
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
    QList<bool> visibleWorkTabs() const {
        QList<bool> visible;
        for (int i = 0; i < form_->TabControlWork->count(); ++i)
            visible << form_->TabControlWork->isTabVisible(i);
        return visible;
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dir_ = std::make_unique<QTemporaryDir>();  // a new, empty archive for every test
        QVERIFY(dir_->isValid());
        dialogs_.errors.clear();
        startForm();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
    }
    void cleanup() { closeForm(); }

    void splashReachesStartScreenAfterSixTicks() {
        QCOMPARE(form_->StartCounter, 0);
        QCOMPARE(form_->TabControl2->currentWidget(), form_->Image1);
        QWidget* expected[] = {form_->Image2, form_->Image1, form_->Image2, form_->Image1, form_->Image2};
        for (QWidget* picture : expected) {
            form_->StartTimerTimer();
            QCOMPARE(form_->TabControl2->currentWidget(), picture);
            QVERIFY(form_->StartTimer.isActive());
        }
        form_->StartTimerTimer();
        QCOMPARE(form_->TabControl2->currentWidget(), form_->TabStartScreen);
        QCOMPARE(form_->StartCounter, 6);
        QVERIFY(!form_->StartTimer.isActive());
    }

    void menueDuringSplashShowsStartScreenUntilNextTick() {
        form_->StartTimerTimer();
        form_->MenueBtn->click();
        QCOMPARE(form_->TabControl2->currentWidget(), form_->TabStartScreen);
        form_->StartTimerTimer();
        QCOMPARE(form_->TabControl2->currentWidget(), form_->Image1);
    }

    void menueLeadsBackToTheMenuOfThePage_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("expected");
        const int start = int(csf::MainPage::TabItemStart);
        QTest::newRow("help") << QStringList{"HelpButton"} << start;
        QTest::newRow("tutorial") << QStringList{"CornerTutorial"} << start;
        QTest::newRow("references") << QStringList{"CornerReference"} << start;
        QTest::newRow("introduction") << QStringList{"CornerTutorial", "CornerButton12"} << int(csf::MainPage::Tutorial);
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
        form_->MenueBtn->click();
        QCOMPARE(shownPage(), page(csf::MainPage(expected)));
        if (expected == int(csf::MainPage::TabItemStart))
            QCOMPARE(form_->TabControl2->currentWidget(), form_->TabStartScreen);
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void helpPressedTwiceLoadsOnce() {
        form_->HelpButton->click();
        QCOMPARE(shownPage(), page(csf::MainPage::TabItemHelp));
        QVERIFY(!form_->RE_HELP->isEmpty());
        form_->MenueBtn->click();
        form_->HelpButton->click();
        QCOMPARE(shownPage(), page(csf::MainPage::TabItemHelp));
        QCOMPARE(form_->RE_HELP->loadCount(), 1);
        QVERIFY(form_->RE_HELP->isReadOnly());
        QCOMPARE(form_->RE_HELP->textInteractionFlags(), Qt::NoTextInteraction);
    }

    void exampleTopicsShowTheirPageSets() {
        click("CornerTutorial");
        click("CornerButton14");
        click("CornerButton17");  // "Acute Antibody response"
        QCOMPARE(shownPage(), page(csf::MainPage::TabItemArchive));
        QCOMPARE(visibleWorkTabs(), (QList<bool>{true, false, false, true, false}));
        QCOMPARE(form_->TabControlWork->currentWidget(), form_->TabControlWork->TabAntibodyIndex);
        QCOMPARE(data()->LblID->text(), QStringLiteral("4"));
        form_->MenueBtn->click();
        QCOMPARE(shownPage(), page(csf::MainPage::TabBasicDataInterPre));
        click("CornerButton37");  // " Blood contamination "
        QCOMPARE(visibleWorkTabs(), (QList<bool>{false, false, false, false, true}));
        QCOMPARE(form_->TabControlWork->currentWidget(), form_->TabControlWork->TabComments);
        QCOMPARE(form_->TabControlWork->PC_Comments->currentWidget()->objectName(),
                 QStringLiteral("PageBloodContamination"));
        QVERIFY(!form_->TabControlWork->PC_Comments->view(QStringLiteral("RE_BloodContamination"))->isEmpty());
        form_->MenueBtn->click();
        form_->MenueBtn->click();
        form_->MenueBtn->click();
        click("CornerArchive");
        QCOMPARE(visibleWorkTabs(), (QList<bool>{true, true, true, true, false}));
        QCOMPARE(form_->TabControlWork->currentWidget(), form_->TabControlWork->TabGraphic);
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void diseasePageShowsPictureFirstAndLoadsTextOnce() {
        click("CornerTutorial");
        click("CornerButton10");
        click("CornerButton21");  // "Neuroborreliosis"
        QCOMPARE(shownPage(), page(csf::MainPage::TabSorelgram));
        auto* tabs = form_->findChild<QTabWidget*>(QStringLiteral("TCNeuroborreliosis"));
        QCOMPARE(tabs->currentIndex(), 1);
        auto* text = form_->findChild<TextView*>(QStringLiteral("RE_Neuroborreliosis"));
        QVERIFY(!text->isEmpty());
        QVERIFY(!form_->findChild<SvgView*>(QStringLiteral("Neuroborreliosis_Image"))->document().empty());
        tabs->setCurrentIndex(0);
        form_->MenueBtn->click();
        click("CornerButton21");
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(text->loadCount(), 1);
    }

    void entryRuleFiresOnLeavingABoxNotOnEachKeystroke_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("serum");
        QTest::addColumn<QString>("quotient");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "12.0" << "2.1";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "12,0" << "2,1";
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
        form_->TabControlWork->setCurrentIndex(0);
        const QString before = box("Alb_C")->text();
        typeInto(box("Alb_C"), "999");
        QVERIFY(box("Alb_C")->isReadOnly());
        leaveBox();
        QCOMPARE(box("Alb_C")->text(), before);
        QCOMPARE(dm_->TblItem.current()->asDouble("ALB_C"), 220.0);
        QVERIFY(!dm_->TblItem.editing());
        QVERIFY(!form_->TabControlWork->TabAntibodyIndex->Panel_AI->isEnabled());

        form_->MenueBtn->click();
        form_->MenueBtn->click();
        form_->MenueBtn->click();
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
        const QColor red(0xFF, 0, 0);
        const QColor black(0, 0, 0);
        type("Alb_C", "370");  // 8.2 above the limit 8.0 at 60 years
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("8.2"));
        QCOMPARE(box("Alb_Q")->palette().color(QPalette::Text), red);
        type("Alb_C", "360");  // 8.0, the limit itself
        QCOMPARE(box("Alb_Q")->palette().color(QPalette::Text), black);
    }

    void anErrorOfARuleIsReportedAndTheBoxesAreKept() {
        click("CornerDiagnostic");
        type("Alb_C", "220");
        type("Alb_S", "0.05");  // rounds to zero tenths: no albumin quotient can be formed
        QCOMPARE(dialogs_.errors.size(), 1);
        QCOMPARE(box("Alb_S")->text(), QStringLiteral("0.05"));
        QCOMPARE(dm_->TblItem.current()->asDouble("ALB_S"), 0.05);
        type("Alb_S", "45");
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("4.8"));
        QCOMPARE(dialogs_.errors.size(), 1);
    }

    void aClickSelectsTheWholeTextOfABox() {
        click("CornerTutorial");
        click("CornerButton14");
        click("CornerButton7");
        form_->TabControlWork->setCurrentIndex(0);
        NumberBox* target = box("IgG_C");
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        QCOMPARE(target->selectedText(), QStringLiteral("25.00"));
    }

    void onlyTheDiagramPagesBuildTheirDiagrams() {
        click("CornerDiagnostic");
        WorkPages* work = form_->TabControlWork;
        SvgView* igx = work->CSFImage;
        SvgView* vexa = work->VeXAImage;
        type("Alb_C", "220");
        type("Alb_S", "45");
        work->setCurrentIndex(1);
        QCOMPARE(igx->documentCount(), 1);
        const std::string first = igx->document();
        work->setCurrentIndex(0);
        work->setCurrentIndex(3);
        work->setCurrentIndex(0);
        QCOMPARE(igx->documentCount(), 1);
        QCOMPARE(vexa->documentCount(), 0);
        type("IgG_C", "78");
        typeInto(box("IgG_S"), "12");
        QCOMPARE(igx->documentCount(), 1);
        work->setCurrentIndex(1);  // leaves the box first: its rule runs before the drawing
        QCOMPARE(igx->documentCount(), 2);
        QCOMPARE(dm_->TblItem.current()->asDouble("IGG_Q"), 6.5);
        QCOMPARE(box("IgG_Q")->text(), QStringLiteral("6.5"));
        QVERIFY(igx->document() != first);
        work->setCurrentIndex(2);
        QCOMPARE(vexa->documentCount(), 1);
        QCOMPARE(igx->documentCount(), 2);
    }

    void saveToArchiveFromAFreshWorkView() {
        click("CornerDiagnostic");
        QCOMPARE(data()->LblID->text(), QStringLiteral("100"));
        QVERIFY(data()->ArchiveBtn->isVisible());
        QVERIFY(!data()->MainNavigator->isVisible());
        type("Alb_C", "220");
        type("Alb_S", "45");
        data()->ArchiveBtn->click();
        QCOMPARE(data()->LblID->text(), QString());
        QVERIFY(box("Alb_C")->text().isEmpty());
        form_->MenueBtn->click();
        click("CornerArchive");
        form_->TabControlWork->setCurrentIndex(0);
        QCOMPARE(data()->LblID->text(), QStringLiteral("101"));
        QCOMPARE(data()->PName->text(), QStringLiteral("1"));
        QCOMPARE(box("Alb_Q")->text(), QStringLiteral("4.8"));
        QVERIFY(!data()->ArchiveBtn->isVisible());
        QVERIFY(data()->MainNavigator->button(RecordNavigator::Delete)->isVisible());
        QVERIFY(dialogs_.errors.isEmpty());
    }

    void typedRecordSavedToTheArchiveIsThereAfterARestart() {
        click("CornerDiagnostic");
        struct Typed {
            const char* box;
            const char* text;
        };
        const Typed typed[] = {{"Alter", "50"},    {"Alb_C", "220"},  {"Alb_S", "45"},  {"IgG_C", "78"},
                               {"IgG_S", "12"},    {"IgA_C", "3.1"},  {"IgA_S", "2.5"}, {"IgM_C", "0.5"},
                               {"IgM_S", "1.4"},   {"VEXA_C", "12.1"}, {"VEXA_S", "20"}, {"ZellZahl", "5"},
                               {"TotalProtein", "300"}, {"Lactat", "1.8"}};
        for (const Typed& t : typed)
            type(t.box, QString::fromLatin1(t.text));
        typeInto(form_->TabControlWork->TabAntibodyIndex->rows()[0].qspec, QStringLiteral("12.8"));
        leaveBox();
        data()->ArchiveBtn->click();
        closeForm();

        startForm();
        click("CornerArchive");
        const char* expected[][2] = {{"Alb_Q", "4.8"},   {"IgG_Q", "6.5"}, {"IgA_Q", "1.2"},
                                     {"IgM_Q", "0.4"},   {"VEXA_Q", "605.0"}, {"Alter", "50"},
                                     {"ZellZahl", "5"},  {"Lactat", "1.8"}};
        for (const auto& [name, text] : expected)
            QCOMPARE(box(name)->text(), QString::fromLatin1(text));
        AntibodyPage* antibodies = form_->TabControlWork->TabAntibodyIndex;
        QCOMPARE(antibodies->headerBox(QStringLiteral("QLim_G"))->text(), QStringLiteral("3.31"));
        QCOMPARE(antibodies->rows()[0].ai->text(), QStringLiteral("3.87"));
        QVERIFY(antibodies->rows()[0].p->isChecked());
    }

    void deleteAsksFirstAndKeepsTheRecordOnNo() {
        click("CornerDiagnostic");
        type("Alb_C", "220");
        data()->ArchiveBtn->click();
        form_->MenueBtn->click();
        click("CornerArchive");
        dialogs_.answer = false;
        data()->MainNavigator->button(RecordNavigator::Delete)->click();
        QCOMPARE(data()->LblID->text(), QStringLiteral("101"));
        dialogs_.answer = true;
        data()->MainNavigator->button(RecordNavigator::Delete)->click();
        QCOMPARE(data()->LblID->text(), QString());
        QCOMPARE(dm_->TblItem.recordCount(), 0);
    }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
