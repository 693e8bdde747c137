// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the state: the view model's pages and the derivation of the current record.
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/shell_text.h"

#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/data_module.h"
#include "csf_app/calc/antibody_index.h"
#include "csf_app/calc/record_derivation.h"
#include "csf_app/calc/sampling_age.h"
#include "csf_app/diagrams/diagram_description.h"
#include "csf_app/diagrams/igx_document.h"
#include "csf_app/diagrams/vexa_page_document.h"
#include "csf_app/shell/antibody_page.h"
#include "csf_app/shell/archive_browser.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/indices_block.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/palette_colours.h"
#include "csf_app/shell/record_navigator.h"
#include "csf_app/shell/report_action.h"
#include "csf_app/shell/report_settings.h"
#include "csf_app/shell/sorelgram_pages.h"
#include "csf_app/shell/status_line.h"
#include "csf_app/shell/svg_view.h"
#include "csf_app/shell/text_pager.h"
#include "csf_app/shell/work_pages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

void TCSFMainForm::setAlbColour(bool red) {
    markAlbumin(*TabControlWork->TabDaten->box(csf::Analyte::Alb, BoxPart::Quotient), red);
}

const csf::Record* TCSFMainForm::shownRecord() const {
    if (csf::showsView(dm_.TblItem, csf::RecordKind::Archive) &&
        TabControlWork->TabDaten->ArchiveListPanel->showsNoRecord())
        return nullptr;
    return dm_.TblItem.current();
}

bool TCSFMainForm::workView() const {
    return csf::showsView(dm_.TblItem, csf::RecordKind::Work);
}

void TCSFMainForm::say(const QString& text) {
    statusBar()->showMessage(text);
}

void TCSFMainForm::TabControlWorkChange() {
    showState();
}

void TCSFMainForm::showDiagrams(const csf::RecordDerivation* d) {
    if (!grafik_erlaubt)
        return;
    // A diagram is built anew only when its inputs change.
    const csf::IgxInputs igx = d ? d->igx : csf::IgxInputs{};
    // The descriptions read the numbers as the boxes show them.
    const char sep = QLocale().decimalPoint().at(0).toLatin1();
    if (igx != igxShown_ || TabControlWork->CSFImage->document().empty()) {
        TabControlWork->CSFImage->setDocument(csf::Bilde_IgX_Grafik(igx).text);
        TabControlWork->CSFImage->setAccessibleDescription(
            qs(csf::igxDescription(igx.albQ, igx.iggQ, igx.igaQ, igx.igmQ, sep)));
        igxShown_ = igx;
    }
    const csf::VexaInputs vexa = d ? d->vexa : csf::VexaInputs{};
    if (vexa != vexaShown_ || TabControlWork->VeXAImage->document().empty()) {
        TabControlWork->VeXAImage->setDocument(csf::Show_VEXA_Diagram(vexa));
        TabControlWork->VeXAImage->setAccessibleDescription(
            qs(csf::vexaDescription(vexa.vexaQ, vexa.albQ, sep)));
        vexaShown_ = vexa;
    }
}

// --- showing the state -----------------------------------------------------------------------

void TCSFMainForm::showState() {
    if (applying_)
        return;
    applying_ = true;
    TabControl1->setCurrentWidget(mainPages_.value(vm_.mainPage()));
    switch (vm_.splashPage()) {
    case csf::SplashPage::TabBildWeiss:
        TabControl2->setCurrentWidget(Image1);
        break;
    case csf::SplashPage::TabBildBlau:
        TabControl2->setCurrentWidget(Image2);
        break;
    case csf::SplashPage::TabStartScreen:
        TabControl2->setCurrentWidget(TabStartScreen);
        break;
    }
    PageControlSorelgram->setCurrentWidget(PageControlSorelgram->page(vm_.activeSorelgramPage()).page);
    PageControlReferenz->setCurrentIndex(vm_.referencePage());
    showWorkPages();
    showRecord();
    // Without an archive a post keeps the values in memory only: they stay unsaved.
    if (dm_.saving() && (!dm_.TblItem.editing() || !dm_.TblItem.modified()))
        unsavedTyping_ = false;
    // A message speaks of the page and the records it was said on.
    statusLine_->viewShown(QString::number(int(vm_.mainPage())) + QLatin1Char('/') +
                           qs(dm_.TblItem.filterText()));
    applying_ = false;
}

void TCSFMainForm::showWorkPages() {
    CsfDataPage* data = TabControlWork->TabDaten;
    const auto& visible = vm_.visibleWorkPages();
    // A hidden tab is disabled too, so that neither Ctrl+Tab nor the arrow keys reach it.
    for (const csf::WorkPage page : csf::kWorkPages) {
        const int index = TabControlWork->indexOf(TabControlWork->page(page));
        TabControlWork->setTabVisible(index, visible.contains(page));
        TabControlWork->tabBar()->setTabEnabled(index,
                                                visible.contains(page)); // the page itself stays enabled
    }
    TabControlWork->setCurrentWidget(TabControlWork->page(vm_.activeWorkPage()));
    if (const auto comment = vm_.activeCommentPage())
        TabControlWork->PC_Comments->showPageOf(commentViews_.at(*comment));
    data->ArchiveBtn->setVisible(vm_.saveToArchiveVisible());
    // Beside "Save to Archive" only: the navigator's views keep their room (Ctrl+N works there).
    data->NewPatientBtn->setVisible(vm_.saveToArchiveVisible());
    data->ArchiveBtn->setEnabled(dm_.saving());
    data->ArchiveBtn->setToolTip(qs(dm_.savingRefusal()));
    data->MainNavigator->setVisible(vm_.navigatorVisible());
    for (const csf::NavButton button : csf::kNavButtons)
        data->MainNavigator->button(button)->setVisible(vm_.navigatorButtons().contains(button));
    TabControlWork->TabAntibodyIndex->Panel_AI->setEnabled(vm_.panelAIEnabled());
    const bool browsing = !workView();
    for (auto& [field, box] : fieldBoxes_)
        box->setBrowsing(browsing);
    for (const AntibodyPage::Row& row : TabControlWork->TabAntibodyIndex->rows())
        row.qspec->setBrowsing(browsing);
    data->Geburtsdatum->setReadOnly(browsing);
    data->SampleDate->setReadOnly(browsing);
}

const csf::Record* TCSFMainForm::readableCurrent() {
    try {
        return dm_.TblItem.current();
    } catch (const csf::ArchiveError& e) {
        say(qs(e.what()));
        return nullptr;
    }
}

void TCSFMainForm::showRecord() {
    const csf::ArchiveTable& t = dm_.TblItem;
    CsfDataPage* data = TabControlWork->TabDaten;
    // In the archive view the highlighted row of the list is the record shown; a search that
    // matches nothing shows none.
    const bool archiveView = csf::showsView(dm_.TblItem, csf::RecordKind::Archive);
    ArchiveBrowser* list = data->ArchiveListPanel;
    if (archiveView && list->isHidden())
        list->showAll();
    list->setVisible(archiveView);
    const csf::Record* readable = readableCurrent();
    if (archiveView && readable)
        list->followRecord(readable->asInteger("ID"));
    const csf::Record* current = archiveView && list->showsNoRecord() ? nullptr : readable;
    // No name is typed without a record shown, nor in a browsing view whose record cannot be saved.
    data->PName->setReadOnly(!current || (!workView() && !dm_.saving()));
    if (reportAction_) {
        reportAction_->ReportBtn->setEnabled(current != nullptr);
        reportAction_->ReportShortcut->setEnabled(current != nullptr);
    }
    // Everything shown comes from the derivation of the current record.
    const std::optional<csf::RecordDerivation> derived =
        current ? std::optional(csf::deriveRecord(*current, readReportSettings().kappaCutoff)) : std::nullopt;
    const csf::Record* r = derived ? &derived->record : nullptr;
    const QString shown =
        r ? qs(t.filterText()) + '/' + qs(r->asString("ID")) + '/' + QString::number(int(t.state()))
          : QString();
    if (shown != shownRecord_) {
        // Marks speak of the values of the record that was shown.
        shownRecord_ = shown;
        ruleMarked_ = nullptr;
        for (NumberBox* box : findChildren<NumberBox*>())
            box->clearMark();
    }
    auto showNumber = [r](NumberBox* box, csf::FieldName field) {
        if (!r || r->isEmpty(field))
            box->setEmpty();
        else
            box->setValue(r->asDouble(field));
    };
    for (auto& [field, box] : fieldBoxes_)
        showNumber(box, field);
    AntibodyPage* ab = TabControlWork->TabAntibodyIndex;
    const auto antibodies = csf::antibodies();
    for (std::size_t i = 0; i < antibodies.size(); ++i) {
        const csf::AntibodyFields fields = csf::AntibodyFields::of(i);
        const AntibodyPage::Row& row = ab->rows()[i];
        showNumber(row.qspec, fields.qSpec);
        showNumber(row.ai, fields.ai);
        row.n->setChecked(r && r->asBoolean(fields.n));
        row.b->setChecked(r && r->asBoolean(fields.b));
        row.p->setChecked(r && r->asBoolean(fields.p));
    }
    const QString name = r ? qs(r->asString("NAME")) : QString();
    if (data->PName->text() != name)
        data->PName->setText(name);
    // The work record has its number only once it is stored in the archive.
    const QString number = !r ? QString() : workView() ? tr("new") : qs(r->asString("CSF_ITEM_ID"));
    data->LblID->setText(number);
    QString line;
    if (r)
        line = QStringLiteral("Rec. No. %1").arg(number);
    if (!name.isEmpty())
        line += QStringLiteral(" \u2013 ") + name;
    TabControlWork->IgXRecordLine->setText(line);
    TabControlWork->VexaRecordLine->setText(line);
    data->Geburtsdatum->showField(r, csf::kBirthDateField);
    data->SampleDate->showField(r, "SAMPLE_DATE");
    data->LblSamplingAge->setText(derived ? qs(derived->ageStatement) : QString());
    data->MainNavigator->setPosition(current ? dm_.TblItem.recNo() : 0, dm_.TblItem.recordCount());
    // Only a record shown can be deleted, and only from a writable archive.
    data->MainNavigator->button(csf::NavButton::Delete)->setEnabled(current != nullptr && dm_.saving());
    indicesBlock_->showIndices(derived ? &derived->indices : nullptr);
    setAlbColour(derived && derived->albQAboveAgeLimit);
    showDiagrams(derived ? &*derived : nullptr);
}
