// SPDX-License-Identifier: GPL-3.0-or-later
// The record binding: what the controls of the work pages write into the current record.
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/shell_text.h"

#include "csf_app/archive/archive_startup.h"
#include "csf_app/archive/data_module.h"
#include "csf_app/archive/work_record.h"
#include "csf_app/calc/antibody_index.h"
#include "csf_app/calc/entry_rules.h"
#include "csf_app/calc/sampling_age.h"
#include "csf_app/shell/antibody_page.h"
#include "csf_app/shell/archive_browser.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_user_dialogs.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/record_navigator.h"
#include "csf_app/shell/text_pager.h"
#include "csf_app/shell/work_pages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>
#include <array>

namespace {

// A record as the delete question and the diagram pages name it.
QString recordTitle(const csf::Record& r) {
    const QString number = qs(r.asString("CSF_ITEM_ID"));
    const QString name = qs(r.asString("NAME"));
    QString title = number.isEmpty() ? QStringLiteral("record") : QStringLiteral("record %1").arg(number);
    if (!name.isEmpty())
        title += QStringLiteral(" \"%1\"").arg(name);
    return title;
}

// The record fields of each analyte's three boxes on the entry page.
struct AnalyteFields {
    csf::Analyte analyte;
    std::array<csf::FieldName, 3> fields; // CSF, serum, quotient
};
constexpr AnalyteFields kAnalyteFields[] = {
    {csf::Analyte::Alb, {"ALB_C", "ALB_S", "ALB_Q"}},     {csf::Analyte::IgG, {"IGG_C", "IGG_S", "IGG_Q"}},
    {csf::Analyte::IgA, {"IGA_C", "IGA_S", "IGA_Q"}},     {csf::Analyte::IgM, {"IGM_C", "IGM_S", "IGM_Q"}},
    {csf::Analyte::VEXA, {"VEXA_C", "VEXA_S", "VEXA_Q"}},
};
constexpr BoxPart kBoxParts[] = {BoxPart::CSF, BoxPart::Serum, BoxPart::Quotient};
// The further boxes of the entry page and their record fields.
struct FurtherField {
    FurtherBox box;
    csf::FieldName field;
};
constexpr FurtherField kFurtherFields[] = {
    {FurtherBox::Alter, "AGE"},
    {FurtherBox::ZellZahl, "Cell_Count"},
    {FurtherBox::TotalProtein, "TP"},
    {FurtherBox::Lactat, csf::kLactateField},
    {FurtherBox::Erythrocytes, csf::kErythrocyteField},
};
// The class values shown for reference on the antibody page.
struct ClassValueField {
    ClassValueBox box;
    csf::FieldName field;
};
constexpr ClassValueField kClassValueFields[] = {
    {ClassValueBox::QAlb_2, "ALB_Q"},   {ClassValueBox::QIgG_2, "IGG_Q"},   {ClassValueBox::QIgM_2, "IGM_Q"},
    {ClassValueBox::QLim_G, "IGG_LIM"}, {ClassValueBox::QLim_M, "IGM_LIM"},
};

} // namespace

void TCSFMainForm::bindWorkPages() {
    CsfDataPage* data = TabControlWork->TabDaten;
    for (const AnalyteFields& a : kAnalyteFields) {
        for (std::size_t i = 0; i < std::size(kBoxParts); ++i) {
            NumberBox* box = data->box(a.analyte, kBoxParts[i]);
            fieldBoxes_.emplace_back(a.fields[i], box);
            const bool quotient = kBoxParts[i] == BoxPart::Quotient;
            connect(box, &NumberBox::left, this, [this, analyte = a.analyte, quotient](bool changed) {
                guarded([this, analyte, quotient, changed] {
                    analyteLeft(analyte, quotient && changed, changed);
                });
            });
        }
    }
    auto bindBox = [this](NumberBox* box, csf::FieldName field) {
        fieldBoxes_.emplace_back(field, box);
        connect(box, &NumberBox::left, this, [this, box, field](bool changed) {
            guarded([this, box, field, changed] { boxLeft(box, field, changed); });
        });
    };
    for (const FurtherField& f : kFurtherFields)
        bindBox(data->box(f.box), f.field);
    AntibodyPage* ab = TabControlWork->TabAntibodyIndex;
    for (const ClassValueField& f : kClassValueFields)
        bindBox(ab->headerBox(f.box), f.field);
    const auto antibodies = csf::antibodies();
    for (std::size_t i = 0; i < antibodies.size(); ++i) {
        NumberBox* box = ab->rows()[i].qspec;
        connect(box, &NumberBox::left, this, [this, box, &antibody = antibodies[i]](bool changed) {
            guarded([this, box, &antibody, changed] { qspecLeft(antibody, box, changed); });
        });
    }
    for (NumberBox* box : findChildren<NumberBox*>()) {
        connect(box, &NumberBox::statusMessage, this, &TCSFMainForm::say);
        connect(box, &NumberBox::markCleared, this, [this](const QString& reason) {
            if (statusBar()->currentMessage() == reason)
                statusBar()->clearMessage();
        });
    }
    connect(data->PName, &QLineEdit::editingFinished, this, [this] { guarded([this] { nameEdited(); }); });
    for (auto [edit, field] : {std::pair{data->Geburtsdatum, csf::kBirthDateField},
                               std::pair{data->SampleDate, csf::FieldName("SAMPLE_DATE")}}) {
        connect(edit, &OptionalDateEdit::edited, this,
                [=, this] { guarded([=, this] { dateEdited(edit, field); }); });
        connect(edit, &OptionalDateEdit::refused, this, [=, this](const QString& why) {
            say(tr("%1 refused: %2").arg(edit->accessibleName(), why));
        });
    }
    data->ArchiveListPanel->setArchive(dm_.saving() || dm_.readingOnly() ? dm_.path()
                                                                         : std::filesystem::path());
    connect(data->ArchiveListPanel, &ArchiveBrowser::recordChosen, this, [this](std::int32_t id) {
        guarded([this, id] {
            commitPendingEdit();
            dm_.TblItem.locate("ID", csf::Value{id});
        });
    });
    connect(data->ArchiveListPanel, &ArchiveBrowser::leavingRecord, this,
            [this] { guarded([this] { commitPendingEdit(); }); });
    connect(data->ArchiveListPanel, &ArchiveBrowser::nothingFound, this, [this](const QString& search) {
        guarded([this, search] { say(tr("No archive record matches \"%1\"").arg(search)); });
    });
    connect(data->ArchiveListPanel, &ArchiveBrowser::recordChosen, data->ArchiveListPanel,
            &ArchiveBrowser::refresh,
            Qt::QueuedConnection); // opening a record posts a pending edit of the one before
    connect(data->MainNavigator, &RecordNavigator::clicked, this,
            [this](csf::NavButton b) { guarded([this, b] { navigatorClicked(b); }); });
    connect(data->ArchiveBtn, &QPushButton::clicked, this, menuAction([this] { ArchiveBtnClick(); }));
    connect(data->NewPatientBtn, &QPushButton::clicked, this, menuAction([this] { NewPatientClick(); }));
    connect(TabControlWork, &QTabWidget::currentChanged, this, [this](int index) {
        const std::optional<csf::WorkPage> page = TabControlWork->pageAt(index);
        if (applying_ || !page)
            return;
        vm_.setActiveWorkPage(*page);
        // A box being typed into is left first, so its rule runs before the page is drawn; the
        // focus stays in the work pages, where Ctrl+P reports.
        if (QWidget* focus = QApplication::focusWidget(); focus && TabControlWork->isAncestorOf(focus))
            focus->clearFocus();
        TabControlWork->setFocus();
        guarded([this] { TabControlWorkChange(); });
    });
    for (const csf::CommentText& c : csf::commentTexts()) {
        commentViews_[c.page] = TabControlWork->PC_Comments->addTextPage(qs(c.pageName), qs(c.text.view));
    }
}

// --- work pages ------------------------------------------------------------------------------

void TCSFMainForm::writeField(csf::FieldName field, NumberBox* box) {
    csf::ArchiveTable& t = dm_.TblItem;
    const csf::Record* r = t.current();
    if (!r)
        return;
    const bool same =
        box->hasValue() ? !r->isEmpty(field) && r->asDouble(field) == box->value() : r->isEmpty(field);
    if (same)
        return;
    if (!t.editing())
        t.edit();
    if (box->hasValue())
        t.setDouble(field, box->value());
    else
        t.clear(field);
}

void TCSFMainForm::boxLeft(NumberBox* box, csf::FieldName field, bool changed) {
    if (!changed)
        return;
    writeField(field, box);
    unsavedTyping_ = true;
}

void TCSFMainForm::analyteLeft(csf::Analyte analyte, bool quotientTyped, bool changed) {
    if (!changed)
        return; // a box passed through writes nothing: no zeros for values never typed
    csf::ArchiveTable& t = dm_.TblItem;
    CsfDataPage* data = TabControlWork->TabDaten;
    NumberBox* c = data->box(analyte, BoxPart::CSF);
    NumberBox* s = data->box(analyte, BoxPart::Serum);
    if (!quotientTyped && !(c->hasValue() && s->hasValue())) {
        // Without both concentrations no rule forms a quotient: the box keeps what was typed
        // and its neighbours stay as they are.
        const auto* fields = std::find_if(std::begin(kAnalyteFields), std::end(kAnalyteFields),
                                          [analyte](const AnalyteFields& a) { return a.analyte == analyte; });
        writeField(fields->fields[0], c);
        writeField(fields->fields[1], s);
        unsavedTyping_ = true;
        return;
    }
    const csf::EntryBoxes boxes{data->box(analyte, BoxPart::CSF)->value(),
                                data->box(analyte, BoxPart::Serum)->value(),
                                data->box(analyte, BoxPart::Quotient)->value()};
    const double albQ = data->box(csf::Analyte::Alb, BoxPart::Quotient)->value();
    const csf::EntryContext ctx{CalcEnabled, t.editing(), quotientTyped};
    csf::EntryResult result;
    switch (analyte) {
    case csf::Analyte::Alb:
        result = csf::Alb_Entry(boxes, ctx, data->box(FurtherBox::Alter)->text().toStdString(),
                                t.current() ? csf::samplingAge(*t.current()) : std::nullopt);
        break;
    case csf::Analyte::IgG:
        result = csf::IgG_Entry(boxes, albQ, ctx);
        break;
    case csf::Analyte::IgA:
        result = csf::IgA_Entry(boxes, albQ, ctx);
        break;
    case csf::Analyte::IgM:
        result = csf::IgM_Entry(boxes, albQ, ctx);
        break;
    case csf::Analyte::VEXA:
        result = csf::VEXA_Entry(boxes, ctx);
        break;
    }
    if (!result.ran)
        return;
    t.modify([&](csf::Record& r) { csf::storeEntry(r, analyte, result); });
    if (changed)
        unsavedTyping_ = true;
    reportEntry(analyte, result, quotientTyped ? std::optional<double>(boxes.q) : std::nullopt, changed);
}

void TCSFMainForm::reportEntry(csf::Analyte analyte, const csf::EntryResult& result,
                               std::optional<double> typedQ, bool changed) {
    const CsfDataPage* data = TabControlWork->TabDaten;
    NumberBox* c = data->box(analyte, BoxPart::CSF);
    NumberBox* s = data->box(analyte, BoxPart::Serum);
    NumberBox* q = data->box(analyte, BoxPart::Quotient);
    if (!result.error.empty()) {
        // The quotient stays empty while the error holds; the message comes once per change.
        const QString error = QString::fromUtf8(result.error);
        s->setMark(error);
        ruleMarked_ = s;
        if (changed)
            say(error);
        return;
    }
    if (ruleMarked_ == s) {
        s->clearMark();
        ruleMarked_ = nullptr;
    }
    switch (result.effect) {
    case csf::EntryEffect::Derived:
        if (result.quotientHeld)
            say(tr("%1 held at the upper end of the range, %2")
                    .arg(q->caption(), q->display(result.boxes.q)));
        else if (typedQ && *typedQ != result.boxes.q)
            say(tr("%1 %2 replaced by %3, formed from CSF and serum")
                    .arg(q->caption(), q->display(*typedQ), q->display(result.boxes.q)));
        break;
    case csf::EntryEffect::ConcentrationsCleared:
        say(tr("%1 and %2 set to 0 beside the typed quotient %3")
                .arg(c->caption(), s->caption(), q->display(result.boxes.q)));
        break;
    case csf::EntryEffect::None:
        break;
    }
}

void TCSFMainForm::qspecLeft(const csf::Antibody& antibody, NumberBox* box, bool changed) {
    csf::ArchiveTable& t = dm_.TblItem;
    if (!changed || !t.editing())
        return; // a box passed through, with Enter too, writes nothing
    t.modify([&](csf::Record& r) { csf::qSpecExit(r, antibody, box->value(), true); });
    unsavedTyping_ = true;
}

void TCSFMainForm::nameEdited() {
    csf::ArchiveTable& t = dm_.TblItem;
    const csf::Record* r = shownRecord();
    const QLineEdit* box = TabControlWork->TabDaten->PName;
    const std::string name = box->text().toStdString();
    // A read-only name box shows no record: its empty text is no name typed.
    if (!r || box->isReadOnly() || r->asString("NAME") == name)
        return;
    if (workView() && csf::namesAnotherPatient(*r, name) &&
        !overTypedByAnotherPatient(qs(r->asString("NAME")), qs(name)))
        return;
    if (!t.editing())
        t.edit();
    t.setString("NAME", name);
    unsavedTyping_ = true;
}

bool TCSFMainForm::overTypedByAnotherPatient(const QString& before, const QString& typed) {
    // A correction of the name keeps the values; another patient begins with an empty record,
    // so that no value of the one before is stored under the new name.
    if (!dialogs_.confirm(this, tr("Is \"%1\" another patient than \"%2\"?").arg(typed, before)))
        return true;
    if (!settleWorkRecord(tr("Save them as \"%1\" before \"%2\", or discard them?").arg(before, typed)))
        return false; // the name shown goes back to the record's
    vm_.newPatient();
    return true;
}

void TCSFMainForm::dateEdited(OptionalDateEdit* edit, csf::FieldName field) {
    csf::ArchiveTable& t = dm_.TblItem;
    if (!t.current() || !workView())
        return;
    const csf::Value value = edit->fieldValue();
    if (const auto* date = std::get_if<csf::Date>(&value)) {
        if (const auto why = csf::dateRefusal(*t.current(), field, *date, csf::localToday())) {
            // Refused: the editor shows the record's date again.
            say(tr("%1 refused: %2").arg(edit->accessibleName(), QString::fromStdString(*why)));
            return;
        }
    }
    if (!t.editing())
        t.edit();
    t.setValue(field, value);
    unsavedTyping_ = true;
}

void TCSFMainForm::navigatorClicked(csf::NavButton button) {
    commitPendingEdit();
    csf::ArchiveTable& t = dm_.TblItem;
    switch (button) {
    case csf::NavButton::First:
        t.first();
        break;
    case csf::NavButton::Prior:
        t.prior();
        break;
    case csf::NavButton::Next:
        t.next();
        break;
    case csf::NavButton::Last:
        t.last();
        break;
    case csf::NavButton::Delete:
        // Only the record shown can be deleted, never one a search hides.
        if (const csf::Record* r = shownRecord();
            r && dialogs_.confirm(this, tr("Delete %1?").arg(recordTitle(*r)))) {
            t.deleteRecord();
            statusBar()->clearMessage(); // what it said may speak of the deleted record
        }
        break;
    }
    TabControlWork->TabDaten->ArchiveListPanel->refresh(); // a move posts a pending edit
}
