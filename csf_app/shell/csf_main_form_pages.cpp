// SPDX-License-Identifier: GPL-3.0-or-later
// Building the pages of the window: the start page, the menu pages and the text pages.
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/shell_text.h"

#include "csf_app/archive/archive_startup.h"
#include "csf_app/archive/data_module.h"
#include "csf_app/shell/antibody_page.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_user_dialogs.h"
#include "csf_app/shell/indices_block.h"
#include "csf_app/shell/lab_exchange_action.h"
#include "csf_app/shell/menu_page.h"
#include "csf_app/shell/report_action.h"
#include "csf_app/shell/sorelgram_pages.h"
#include "csf_app/shell/svg_view.h"
#include "csf_app/shell/text_pager.h"
#include "csf_app/shell/text_view.h"
#include "csf_app/shell/work_pages.h"
#include "csf_app/teaching/teaching_sorelgram.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

std::vector<AntibodyPage::RowSpec> antibodyRows() {
    std::vector<AntibodyPage::RowSpec> rows;
    for (const csf::Antibody& a : csf::antibodies())
        rows.push_back({qs(a.caption), qs(a.controlPrefix)});
    return rows;
}

} // namespace

void TCSFMainForm::buildPages() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* topBar = new QWidget(central);
    topBar->setObjectName(QStringLiteral("TopBar"));
    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(6, 4, 6, 4);
    MenueBtn = new QPushButton(QStringLiteral("Menue"), topBar);
    MenueBtn->setObjectName(QStringLiteral("MenueBtn"));
    HelpButton = new QPushButton(QStringLiteral("Help"), topBar);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    bar->addWidget(MenueBtn);
    bar->addStretch(1);
    bar->addWidget(HelpButton);
    column->addWidget(topBar);
    connect(MenueBtn, &QPushButton::clicked, this, menuAction([this] { MenueBtnClick(); }));
    connect(HelpButton, &QPushButton::clicked, this, menuAction([this] { HelpButtonClick(); }));

    TabControl1 = new QStackedWidget(central);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    column->addWidget(TabControl1, 1);
    setCentralWidget(central);

    buildStartPage();
    buildMenuPages();
    buildTextPages();

    TabControlWork = new WorkPages(antibodyRows(), TabControl1);
    auto* archivePage = new QWidget(TabControl1);
    archivePage->setObjectName(QStringLiteral("TabItemArchive"));
    auto* archiveLayout = new QVBoxLayout(archivePage);
    archiveLayout->setContentsMargins(0, 0, 0, 0);
    archiveLayout->addWidget(TabControlWork);
    mainPages_[csf::MainPage::TabItemArchive] = archivePage;
    bindWorkPages();
    reportAction_ = new ReportAction(dm_.TblItem, dialogs_, TabControlWork->TabDaten, archivePage,
                                     [this] { commitPendingEdit(); });
    LabExchange = new LabExchangeAction(
        dm_.TblItem, TabControlWork->TabDaten, archivePage,
        [this](std::function<void()> work) { menuAction(std::move(work))(); },
        [this] { vm_.CornerDiagnosticClick(); });
    indicesBlock_ = new IndicesBlock(TabControlWork->TabDaten);

    for (QWidget* page : mainPages_)
        TabControl1->addWidget(page);
    TabControl1->setCurrentWidget(mainPages_[csf::MainPage::TabItemStart]);
}

void TCSFMainForm::buildStartPage() {
    auto* start = new QWidget(TabControl1);
    start->setObjectName(QStringLiteral("TabItemStart"));
    auto* layout = new QVBoxLayout(start);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl2 = new QStackedWidget(start);
    TabControl2->setObjectName(QStringLiteral("TabControl2"));
    layout->addWidget(TabControl2);

    Image1 = new SvgView(QStringLiteral("Image1"), TabControl2);
    Image2 = new SvgView(QStringLiteral("Image2"), TabControl2);
    TabControl2->addWidget(Image1);
    TabControl2->addWidget(Image2);

    TabStartScreen = new QWidget(TabControl2);
    TabStartScreen->setObjectName(QStringLiteral("TabStartScreen"));
    auto* stack = new QStackedLayout(TabStartScreen);
    stack->setStackingMode(QStackedLayout::StackAll);
    StartImage = new SvgView(QStringLiteral("StartImage"), TabStartScreen);
    StartImage->setDecorative(true);
    std::vector<MenuEntry> startEntries{
        {"CornerTutorial", "Tutorial", "Disease patterns", menuAction([this] { vm_.CornerTutorialClick(); })},
        {"CornerDiagnostic", "Own interpretations", "Diagrams + Ab-Index",
         menuAction([this] { vm_.CornerDiagnosticClick(); })},
        {"CornerNewPatient", "New patient", "Empty work record (Ctrl+N)",
         menuAction([this] { NewPatientClick(); })},
        {"CornerArchive", "Archive", "", menuAction([this] { vm_.CornerArchiveClick(); })},
    };
    for (const csf::ReferenceButton& b : csf::referenceButtons())
        startEntries.push_back(
            {qs(b.button), qs(b.caption), "", menuAction([this, &b] { openReferencePage(b); })});
    StartMenu = new MenuPage(QStringLiteral("StartMenu"), QStringLiteral("Cerebrospinal Fluid - Menu"),
                             startEntries, 2, TabStartScreen);
    stack->addWidget(StartImage);
    stack->addWidget(StartMenu);
    stack->setCurrentWidget(StartMenu);
    TabControl2->addWidget(TabStartScreen);
    mainPages_[csf::MainPage::TabItemStart] = start;
}

void TCSFMainForm::buildMenuPages() {
    const csf::SorelgramButton& intro = csf::sorelgramIntroButton();
    Tutorial = new MenuPage(QStringLiteral("Tutorial"), QStringLiteral("Tutorial"),
                            {
                                {"CornerButton10", "Deasease related Data patterns",
                                 "Examples of patterns in Sorelgrams with interpretations and commentary",
                                 menuAction([this] { vm_.CornerButton10Click(); })},
                                {qs(intro.button), qs(intro.caption), "Introduction",
                                 menuAction([this, &intro] { openSorelgramPage(intro); })},
                                {"CornerButton14", "Basic Data Interpretations", "Terms and knowledge base",
                                 menuAction([this] { vm_.CornerButton14Click(); })},
                            },
                            1, TabControl1);
    mainPages_[csf::MainPage::Tutorial] = Tutorial;

    std::vector<MenuEntry> basic;
    for (const csf::BasicDataButton& b : csf::basicDataButtons())
        basic.push_back({qs(b.button), qs(b.caption), {}, menuAction([this, &b] { openTeachingTopic(b); })});
    basic.push_back({}); // the empty, inactive cell
    TabBasicDataInterPre = new MenuPage(QStringLiteral("TabBasicDataInterPre"),
                                        QStringLiteral("BASIC Data Interpretations"), basic, 2, TabControl1);
    mainPages_[csf::MainPage::TabBasicDataInterPre] = TabBasicDataInterPre;

    std::vector<MenuEntry> diseases;
    for (const csf::SorelgramButton& b : csf::diseaseButtons())
        diseases.push_back(
            {qs(b.button), qs(b.caption), {}, menuAction([this, &b] { openSorelgramPage(b); })});
    TabDifferentialDiagnostic =
        new MenuPage(QStringLiteral("TabDifferentialDiagnostic"), QString(), diseases, 1, TabControl1);
    auto* panel = new QWidget(TabDifferentialDiagnostic);
    panel->setObjectName(QStringLiteral("CornerButton6"));
    panel->setFixedHeight(240);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    RE_Sorelgram_Interpretation = new TextView(QStringLiteral("RE_Sorelgram_Interpretation"), panel);
    panelLayout->addWidget(RE_Sorelgram_Interpretation);
    TabDifferentialDiagnostic->insertAboveGrid(panel, 0);
    mainPages_[csf::MainPage::TabDifferentialDiagnostic] = TabDifferentialDiagnostic;
}

void TCSFMainForm::buildTextPages() {
    auto* references = new QWidget(TabControl1);
    references->setObjectName(QStringLiteral("TabItemReferences"));
    auto* refLayout = new QVBoxLayout(references);
    refLayout->setContentsMargins(0, 0, 0, 0);
    PageControlReferenz = new TextPager(QStringLiteral("PageControlReferenz"), references);
    refLayout->addWidget(PageControlReferenz);
    for (const csf::ReferenceButton& b : csf::referenceButtons()) {
        while (PageControlReferenz->count() < b.pageIndex)
            PageControlReferenz->addEmptyPage(
                QStringLiteral("PageReferenz%1").arg(PageControlReferenz->count()));
        referenceViews_[b.pageIndex] = PageControlReferenz->addTextPage(
            QStringLiteral("PageReferenz%1").arg(b.pageIndex), qs(b.text.view));
    }
    mainPages_[csf::MainPage::TabItemReferences] = references;

    auto* sorelgram = new QWidget(TabControl1);
    sorelgram->setObjectName(QStringLiteral("TabSorelgram"));
    auto* sorelLayout = new QVBoxLayout(sorelgram);
    sorelLayout->setContentsMargins(0, 0, 0, 0);
    PageControlSorelgram = new SorelgramPages(sorelgram);
    sorelLayout->addWidget(PageControlSorelgram);
    // Each picture is described from its patients' values at once, so that the reader has them before
    // the picture is first drawn.
    const char sep = QLocale().decimalPoint().at(0).toLatin1();
    auto addSorelgramPage = [this, sep](const csf::SorelgramButton& b) {
        PageControlSorelgram->addPage(b.page,
                                      {qs(b.pageName), qs(b.text.view), qs(b.picture), qs(b.pictureTab)});
        PageControlSorelgram->page(b.page).picture->setAccessibleDescription(
            qs(csf::teachingSorelgramDescription(b.picture, sep)));
    };
    addSorelgramPage(csf::sorelgramIntroButton());
    for (const csf::SorelgramButton& b : csf::diseaseButtons())
        addSorelgramPage(b);
    mainPages_[csf::MainPage::TabSorelgram] = sorelgram;

    auto* help = new QWidget(TabControl1);
    help->setObjectName(QStringLiteral("TabItemHelp"));
    auto* helpLayout = new QVBoxLayout(help);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    RE_HELP = new TextView(qs(csf::helpText().view), help);
    helpLayout->addWidget(RE_HELP);
    mainPages_[csf::MainPage::TabItemHelp] = help;
}
