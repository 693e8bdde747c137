// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random walk of user actions on the CSF app's window, in a German, the C and a US
// English locale. After every action the pages that show a record must show what the one
// derivation gives for that record: the diagram of the visible page, the findings line and the
// mark of the albumin quotient; in the archive view the shown record is the highlighted row of
// the list (none while a search matches nothing). A date typed over a filled editor (after
// Ctrl+A, after Tab, over the year in the middle of the text) is stored as the model typed it or
// refused with the old date kept, and the editor shows what is stored. A patient change ("New
// patient", another name typed over a work record with values) leaves an empty work record, and
// no archive record stores a value the model did not type for that patient. After every save,
// delete and the close the archive file must hold the records the model expects, with the name,
// dates and numbers the window last showed for them; Discard at the close leaves no value in the
// work record. A report must give the number, findings and interpretation the window gives for
// its record, and the focus comes back to where it was. "12,200" and "12.200" left in a box are
// refused with their hint exactly where that separator groups thousands in the locale. A failure
// names the seed, the step and the actions that led to it.
// SPINORA_WALK_SEED and SPINORA_WALK_STEPS override the seed and the length.
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/record_navigator.h"
#include "csf_app/shell/report_action.h"
#include "csf_app/shell/svg_view.h"
#include "csf_app/shell/work_pages.h"
#include "tests/csf_app/shell/main_form_fixture.h"
#include "tests/csf_app/shell/scripted_report_dialogs.h"

#include "csf_app/archive/data_module.h"
#include "csf_app/archive/item_store.h"
#include "csf_app/archive/record_kind.h"
#include "csf_app/calc/record_derivation.h"
#include "csf_app/diagrams/igx_document.h"
#include "csf_app/diagrams/vexa_page_document.h"
#include "csf_app/pages/text_catalogue.h"
#include "csf_app/shell/antibody_page.h"
#include "csf_app/shell/archive_browser.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

namespace {

const char* const kBoxes[] = {"Alb_C", "Alb_S", "Alb_Q", "IgG_C", "IgG_S",  "IgG_Q",  "IgA_C",  "IgA_S",
                              "IgA_Q", "IgM_C", "IgM_S", "IgM_Q", "VEXA_C", "VEXA_S", "VEXA_Q", "Alter"};

int envNumber(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

int archivedIn(const std::vector<csf::Record>& records) {
    return int(std::count_if(records.begin(), records.end(), [](const csf::Record& r) {
        return r.asInteger(csf::kRecordKindField) == int(csf::RecordKind::Archive);
    }));
}

// The boxes the walk types a measured value into and their record fields.
struct TypedNumber {
    const char* box;
    csf::FieldName field;
};
constexpr TypedNumber kTypedNumbers[] = {
    {"Alb_C", "ALB_C"},   {"Alb_S", "ALB_S"},   {"IgG_C", "IGG_C"}, {"IgG_S", "IGG_S"},
    {"IgA_C", "IGA_C"},   {"IgA_S", "IGA_S"},   {"IgM_C", "IGM_C"}, {"IgM_S", "IGM_S"},
    {"VEXA_C", "VEXA_C"}, {"VEXA_S", "VEXA_S"}, {"Alter", "AGE"},
};

// The fields of a record the walk types: what the window shows of them and what the file holds.
struct TypedFields {
    QString name;
    std::optional<QDate> born, sampled;
    std::vector<std::optional<double>> numbers; // as kTypedNumbers; none when not known

    QString text() const {
        QString t = QStringLiteral("%1, born %2, sampled %3")
                        .arg(name, born ? born->toString(Qt::ISODate) : "-",
                             sampled ? sampled->toString(Qt::ISODate) : "-");
        for (std::size_t i = 0; i < numbers.size(); ++i)
            t += QStringLiteral(", %1 %2").arg(kTypedNumbers[i].box,
                                               numbers[i] ? QString::number(*numbers[i]) : "-");
        return t;
    }
};

// Whether the file's fields are those the model expects (its numbers, when it knows them).
bool agrees(const TypedFields& stored, const TypedFields& expected) {
    if (stored.name != expected.name || stored.born != expected.born || stored.sampled != expected.sampled)
        return false;
    for (std::size_t i = 0; i < expected.numbers.size(); ++i) {
        const auto& a = stored.numbers[i];
        const auto& b = expected.numbers[i];
        if (a.has_value() != b.has_value() || (a && std::abs(*a - *b) > 1e-9 * std::max(1.0, std::abs(*b))))
            return false;
    }
    return true;
}

// The fields the check of typed values looks at: every value a person types and what is derived
// from it alone, by the box (or antibody) they belong to.
QStringList analyteFields(const QString& box) {
    const QString analyte = box.left(box.indexOf('_')).toUpper();
    if (box == QLatin1String("Alter"))
        return {QStringLiteral("AGE")};
    return {analyte + "_C", analyte + "_S", analyte + "_Q"};
}
QStringList checkedFields() {
    QStringList fields{QStringLiteral("Geburtsdatum"), QStringLiteral("SAMPLE_DATE"), QStringLiteral("AGE")};
    for (const char* box : {"Alb_C", "IgG_C", "IgA_C", "IgM_C", "VEXA_C"})
        fields << analyteFields(QString::fromLatin1(box));
    for (const csf::Antibody& a : csf::antibodies()) {
        const QString key = QString::fromLatin1(a.key.data(), qsizetype(a.key.size()));
        fields << key + "_QSpec" << key + "_AI";
    }
    return fields;
}

// A label the archive gives an unnamed record (digits only), or none.
bool isRealName(const QString& name) {
    const QString t = name.trimmed();
    return std::any_of(t.begin(), t.end(), [](QChar c) { return !c.isDigit(); });
}

std::optional<QDate> storedDate(const csf::Record& r, csf::FieldName field) {
    const auto* d = std::get_if<csf::Date>(&r.value(field));
    if (!d)
        return std::nullopt;
    return QDate(int(d->year()), unsigned(d->month()), unsigned(d->day()));
}

TypedFields storedFields(const csf::Record& r) {
    TypedFields f{QString::fromStdString(r.asString("NAME")),
                  storedDate(r, "Geburtsdatum"),
                  storedDate(r, "SAMPLE_DATE"),
                  {}};
    for (const TypedNumber& n : kTypedNumbers)
        f.numbers.push_back(r.isEmpty(n.field) ? std::nullopt : std::optional<double>(r.asDouble(n.field)));
    return f;
}

// The archive record with the highest number: the one saved last.
const csf::Record* lastArchived(const std::vector<csf::Record>& records) {
    const csf::Record* last = nullptr;
    for (const csf::Record& r : records)
        if (r.asInteger(csf::kRecordKindField) == int(csf::RecordKind::Archive) &&
            (!last || r.asInteger("CSF_ITEM_ID") > last->asInteger("CSF_ITEM_ID")))
            last = &r;
    return last;
}

} // namespace

class UserWalkTest : public QObject, private MainFormFixture {
    Q_OBJECT

    QRandomGenerator rng_;
    ScriptedReportDialogs reportDialogs_;
    QStringList trail_; // the actions so far, for the failure message
    int archived_ = 0;  // the model: how many archive records the file holds
    // and, by record number, the fields the window last showed for a record it committed
    std::map<int, TypedFields> model_;
    // by record number, the fields the model typed for the patient of that record
    std::map<int, QSet<QString>> typedFor_;
    // the fields typed for the patient of the work record, and its name and dates last seen
    QSet<QString> workTyped_;
    TypedFields workSeen_;
    bool discarded_ = false; // the action closed the window with Discard
    // The last expected Ig(X) document and its inputs (building it is the slow part of a check).
    csf::IgxInputs igxInputs_;
    std::string igxDocument_;

    int pick(int n) { return int(rng_.bounded(n)); }
    QWidget* shownPage() const { return child<QStackedWidget>("TabControl1")->currentWidget(); }
    bool onWorkArea() const { return shownPage() == form_->mainPageWidget(csf::MainPage::TabItemArchive); }
    bool dataPageShown() const { return onWorkArea() && workPages()->currentWidget() == data(); }
    bool workView() const { return csf::showsView(dm_->TblItem, csf::RecordKind::Work); }
    bool archiveView() const { return csf::showsView(dm_->TblItem, csf::RecordKind::Archive); }
    ArchiveBrowser* archiveList() const { return data()->ArchiveListPanel; }
    const std::vector<AntibodyPage::Row>& antibodyRows() const {
        return workPages()->TabAntibodyIndex->rows();
    }
    void typed(const QStringList& fields) {
        if (workView())
            for (const QString& f : fields)
                workTyped_ << f;
    }
    // Whether the work pages show a value beyond the name: a number, a date, an antibody result.
    bool showsValues() const {
        for (const char* name : kBoxes)
            if (box(name)->hasValue())
                return true;
        for (const AntibodyPage::Row& row : antibodyRows())
            if (row.qspec->hasValue())
                return true;
        return data()->Geburtsdatum->value() || data()->SampleDate->value();
    }
    // After a patient change: the work view shows an empty record under `name`.
    void expectEmptyWorkRecord(const QString& name, const QString& after) {
        if (!workView())
            return fail(QStringLiteral("%1 does not show the work view").arg(after));
        // An emptied record is stored at once, which names it by its count.
        if (showsValues() || (data()->PName->text() != name && isRealName(data()->PName->text())))
            fail(QStringLiteral("after %1 the work record shows \"%2\" with values: %3")
                     .arg(after, data()->PName->text(), shownFields(true).text()));
    }
    // The work record was saved: the model learns the new archive record.
    void learnArchived(const TypedFields& shown, int before) {
        // records() makes a list: it is kept while `saved` points into it.
        const std::vector<csf::Record> records = dm_->TblItem.records();
        archived_ += archivedIn(records) - before;
        if (archivedIn(records) <= before)
            return;
        const csf::Record* saved = lastArchived(records);
        const int number = int(saved->asInteger("CSF_ITEM_ID"));
        TypedFields& expected = model_[number] = shown;
        typedFor_[number] = workTyped_;
        // A record saved without a name is named by the archive.
        if (shown.name.trimmed().isEmpty())
            expected.name = QString::fromStdString(saved->asString("NAME"));
    }
    // An archive record shown in the archive view, with what is typed into it: stored as shown
    // when an action posts it (a move, a view change), dropped when the close discards it.
    struct ShownArchiveRecord {
        int number;
        std::int32_t key;
        TypedFields fields;
    };
    std::optional<ShownArchiveRecord> shownArchiveRecord() const {
        const csf::Record* r = dm_->TblItem.current();
        if (!r || !archiveView() || !onWorkArea() || archiveList()->showsNoRecord())
            return std::nullopt;
        return ShownArchiveRecord{int(r->asInteger("CSF_ITEM_ID")), r->asInteger("ID"), shownFields(true)};
    }
    // The archive record last shown with what was typed into it, until an action stores it
    // (a move, a view change) or the close discards it; meanwhile no record may be shown.
    std::optional<ShownArchiveRecord> pending_;
    void noteShown() {
        if (auto shown = shownArchiveRecord())
            pending_ = std::move(shown);
    }
    void learnStored() {
        if (!pending_)
            return;
        if (discarded_ || !dm_) {
            pending_.reset();
            return;
        }
        const csf::Record* r = dm_->TblItem.current();
        if (r && archiveView() && r->asInteger("ID") == pending_->key)
            return; // not left yet: what is typed may still change or be discarded
        const auto& records = dm_->TblItem.records();
        if (std::any_of(records.begin(), records.end(),
                        [&](const csf::Record& rec) { return rec.asInteger("ID") == pending_->key; }))
            model_[pending_->number] = pending_->fields;
        pending_.reset();
    }

    QString numberText() {
        const int whole = pick(4) == 0 ? pick(2000) : pick(300);
        const QString decimals = QString::number(pick(100));
        switch (pick(4)) {
        case 0:
            return QString::number(whole);
        case 1:
            return QString::number(whole) + ',' + decimals;
        case 2:
            return QString::number(whole) + '.' + decimals;
        default:
            return pick(2) ? QStringLiteral("abc") : QString::number(whole) + QStringLiteral(".200");
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
        QTest::keyClick(target, k, modifiers);
    }
    void goToStart() {
        for (int i = 0; i < 4 && shownPage() != form_->mainPageWidget(csf::MainPage::TabItemStart); ++i)
            menueButton()->click();
    }
    void clickIfShown(QAbstractButton* b) {
        if (b->isVisibleTo(form_.get()))
            b->click();
    }

    // Saves the report of the shown record as PDF and compares it with the window and with the
    // derivation of that record. Rare: writing and reading a PDF is slow.
    QString report() {
        if (!onWorkArea() || !dm_->TblItem.current())
            return QStringLiteral("(no report)");
        reportDialogs_.fileName = dir_->filePath(QStringLiteral("walk.pdf"));
        reportDialogs_.output = ReportDialogs::Output::SavePdf;
        QFile::remove(reportDialogs_.fileName);
        if (!ctrlP())
            return QStringLiteral("(no report)");
        const csf::Record* r = dm_->TblItem.current();
        if (!r)
            return QStringLiteral("report");
        const QString placed = pdfText(reportDialogs_.fileName);      // label and value on one line
        const QString text = pdfText(reportDialogs_.fileName, false); // paragraphs in one piece
        const csf::RecordDerivation d = csf::deriveRecord(*r);
        const QString number = csf::showsView(dm_->TblItem, csf::RecordKind::Work)
                                   ? QStringLiteral("not yet archived")
                                   : QString::fromStdString(r->asString("CSF_ITEM_ID"));
        if (!placed.contains(QStringLiteral("Rec. No.: %1 ").arg(number)))
            fail(QStringLiteral("the report of record %1 gives another number:\n%2").arg(number, placed));
        const QString findings =
            data()->findChild<QLabel*>(QStringLiteral("IndicesBlock"))->text().replace(QChar(0xa0), ' ');
        const QString grade = QString::fromUtf8(csf::barrierGradeName(d.indices.BARRIER).data());
        const QString mrz = QString::fromUtf8(csf::mrzReactionText(d.indices).data());
        if (!findings.contains(QStringLiteral("Barrier: ") + grade) ||
            !findings.contains(QStringLiteral("MRZ reaction: ") + mrz))
            fail(QStringLiteral("the findings line \"%1\" is not barrier %2, MRZ %3")
                     .arg(findings, grade, mrz));
        const QString interpretation = QString::fromStdString(d.interpretation).simplified();
        const QString firstSentence = interpretation.left(interpretation.indexOf(QLatin1String(". ")) + 1);
        for (const QString& part :
             {QStringLiteral("Barrier ") + grade, QStringLiteral("MRZ reaction ") + mrz, firstSentence})
            if (!text.contains(part))
                fail(QStringLiteral("the report of record %1 lacks \"%2\":\n%3").arg(number, part, text));
        return QStringLiteral("report");
    }

    // Ctrl+P where the focus is: the report runs and the focus stays. False when no record is
    // shown to report.
    bool ctrlP() {
        if (!onWorkArea() || !dm_->TblItem.current() || (archiveView() && archiveList()->showsNoRecord()))
            return false;
        QWidget* focus = QApplication::focusWidget();
        const qsizetype asked = reportDialogs_.asked.size();
        QTest::keyClick(focus ? focus : form_.get(), Qt::Key_P, Qt::ControlModifier);
        if (reportDialogs_.asked.size() == asked)
            fail(QStringLiteral("Ctrl+P with the focus on %1 gives no report")
                     .arg(focus ? focus->objectName() : QStringLiteral("nothing")));
        else if (focus && focus->isVisible() && QApplication::focusWidget() != focus)
            fail(QStringLiteral("after the report the focus is on %1, not on %2")
                     .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "nothing",
                          focus->objectName()));
        return !QTest::currentTestFailed();
    }
    // After an action that asked a question, Ctrl+P still reports (the dialog cancelled).
    void ctrlPAfterDialog() {
        reportDialogs_.output = ReportDialogs::Output::Cancel;
        ctrlP();
    }

    // The name and dates the window shows; with the numbers of the boxes when asked.
    TypedFields shownFields(bool withNumbers) const {
        TypedFields f{data()->PName->text(), data()->Geburtsdatum->value(), data()->SampleDate->value(), {}};
        if (withNumbers)
            for (const TypedNumber& n : kTypedNumbers)
                f.numbers.push_back(
                    box(n.box)->text().isEmpty() ? std::nullopt : std::optional<double>(box(n.box)->value()));
        return f;
    }
    // The shown archive record as the window shows it, once no editor holds a pending edit.
    void updateModel() {
        const csf::Record* r = dm_->TblItem.current();
        QWidget* focus = QApplication::focusWidget();
        auto* typing = qobject_cast<NumberBox*>(focus);
        if (!r || !archiveView() || dm_->TblItem.editing() || archiveList()->showsNoRecord() ||
            focus == data()->PName || (typing && typing->isModified()))
            return;
        model_[int(r->asInteger("CSF_ITEM_ID"))] = shownFields(true);
    }
    // A birth or sampling date typed over what the editor shows: after Ctrl+A, after Tab (which
    // selects the text), or over the year in the middle of the text; in the locale's short form,
    // in ISO form, or a day that does not exist. The window stores it when it can be a birth or
    // sampling date of this record, else it keeps the old date; the editor shows what is stored.
    QString typeDate() {
        const bool born = pick(2);
        OptionalDateEdit* edit = born ? data()->Geburtsdatum : data()->SampleDate;
        const std::optional<QDate> other = (born ? data()->SampleDate : data()->Geburtsdatum)->value();
        if (!dataPageShown() || edit->isReadOnly())
            return QStringLiteral("(no date)");
        const std::optional<QDate> old = edit->value();
        QLineEdit* line = edit->lineEdit();
        int how = pick(3); // 0 Ctrl+A, 1 Tab in, 2 the year
        if (how == 2 && !old)
            how = 0;
        QDate date;
        QString text;
        if (how == 2) {
            const int year = born ? 1930 + pick(80) : QDate::currentDate().year() - pick(6);
            date = QDate(year, old->month(), old->day());
            text = QString::number(year);
        } else {
            date = QDate::currentDate().addDays(born ? -3000 - pick(30000) : -pick(2000));
            switch (pick(4)) {
            case 0:
                text = date.toString(Qt::ISODate);
                break;
            case 1:
            case 2:
                text = edit->display(date);
                break;
            default: // no such day
                text = QStringLiteral("%1-02-30").arg(date.year());
                date = QDate();
            }
        }
        if (how == 1) {
            if (line->hasFocus()) // Tab comes from another control
                box("Alter")->setFocus();
            line->setFocus(Qt::TabFocusReason);
        } else {
            line->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            if (how == 0) {
                QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            } else {
                line->setCursorPosition(int(line->text().size()) - 4);
                QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
            }
        }
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
        const bool acceptable = date.isValid() && date.year() >= 1900 && date <= QDate::currentDate() &&
                                (!other || (born ? date <= *other : date >= *other));
        const std::optional<QDate> expected = acceptable ? std::optional(date) : old;
        const csf::FieldName field = born ? csf::FieldName("Geburtsdatum") : csf::FieldName("SAMPLE_DATE");
        const std::optional<QDate> stored = storedDate(*dm_->TblItem.current(), field);
        const QString what =
            QStringLiteral("%1 \"%2\" (%3)")
                .arg(born ? "born" : "sampled", text, QStringList{"Ctrl+A", "Tab in", "over the year"}[how]);
        auto iso = [](std::optional<QDate> d) {
            return d ? d->toString(Qt::ISODate) : QStringLiteral("none");
        };
        if (stored != expected)
            fail(QStringLiteral("%1 stores %2, not %3").arg(what, iso(stored), iso(expected)));
        else if (line->text() != (stored ? edit->display(*stored) : QString()))
            fail(QStringLiteral("%1 shows \"%2\" while %3 is stored").arg(what, line->text(), iso(stored)));
        if (acceptable)
            typed({born ? QStringLiteral("Geburtsdatum") : QStringLiteral("SAMPLE_DATE")});
        return what;
    }

    // "Save to Archive", by a click or by Enter on the focused button.
    QString saveToArchive(const std::function<void()>& press) {
        const int before = archivedIn(dm_->TblItem.records());
        // A value still being typed is committed by the save: its number is learnt when the
        // record is shown in the archive.
        const TypedFields shown = shownFields(false);
        int antibodyResults = 0;
        for (const AntibodyPage::Row& row : antibodyRows())
            antibodyResults += row.qspec->hasValue() && row.qspec->value() > 0.01;
        press();
        learnArchived(shown, before);
        // The status line names what was stored beyond the CSF Data page.
        const QString status = form_->statusBar()->currentMessage();
        const bool named =
            antibodyResults == 0
                ? !status.contains(QLatin1String("antibody"))
                : status.contains(QStringLiteral("with %1 antibody result").arg(antibodyResults));
        if (archivedIn(dm_->TblItem.records()) > before && !named)
            fail(QStringLiteral("the save of %1 antibody results says \"%2\"")
                     .arg(antibodyResults)
                     .arg(status));
        workTyped_.clear();
        workSeen_ = {};
        checkArchiveFile();
        return QStringLiteral("Save to Archive");
    }

    // An antibody-specific quotient typed on the antibody page, not yet left.
    QString typeQSpec() {
        if (!workView() || !onWorkArea())
            return QStringLiteral("(no antibody)");
        QTabBar* tabs = workPages()->tabBar();
        const int page = workPages()->indexOf(workPages()->TabAntibodyIndex);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        const int row = pick(int(antibodyRows().size()));
        NumberBox* b = antibodyRows()[std::size_t(row)].qspec;
        const QString text = numberText();
        b->setFocus();
        QApplication::processEvents();
        b->selectAll();
        QTest::keyClicks(b, text);
        const csf::Antibody& a = csf::antibodies()[std::size_t(row)];
        const QString key = QString::fromLatin1(a.key.data(), qsizetype(a.key.size()));
        typed({key + "_QSpec", key + "_AI"});
        return QStringLiteral("type %1 into %2").arg(text, key);
    }

    // "New patient" by Ctrl+N, the start menu or the CSF Data page, answering its question at
    // random. The work view then shows an empty record (unless the question was cancelled); a
    // work record with a name is never emptied without the question.
    // way: 0 Ctrl+N, 1 the start menu, 2 the button, 3 Enter on the focused button; at random
    // among the first three when not given.
    QString newPatient(int way = -1) {
        const auto answer = UnsavedWorkChoice(pick(3));
        dialogs_.unsavedWorkAnswer = answer;
        const int asked = dialogs_.unsavedWorkAsked;
        const int before = archivedIn(dm_->TblItem.records());
        const TypedFields seen = workSeen_;
        QString how;
        switch (way < 0 ? pick(3) : way) {
        case 0:
            how = QStringLiteral("Ctrl+N");
            key(Qt::Key_N, Qt::ControlModifier);
            break;
        case 1:
            how = QStringLiteral("start menu");
            goToStart();
            click("CornerNewPatient");
            break;
        case 2:
            if (!data()->NewPatientBtn->isVisible())
                return QStringLiteral("(no New patient button)");
            how = QStringLiteral("button");
            data()->NewPatientBtn->click();
            break;
        default:
            how = QStringLiteral("Enter on the button");
            key(Qt::Key_Return);
        }
        const bool wasAsked = dialogs_.unsavedWorkAsked > asked;
        const QString what =
            QStringLiteral("New patient (%1, %2)")
                .arg(how, !wasAsked ? "not asked" : QStringList{"save", "discard", "cancel"}[int(answer)]);
        if (!wasAsked && isRealName(seen.name))
            fail(QStringLiteral("%1 emptied the work record of \"%2\" without asking").arg(what, seen.name));
        if (wasAsked && answer == UnsavedWorkChoice::Cancel)
            return what;
        if (wasAsked && answer == UnsavedWorkChoice::SaveToArchive) {
            learnArchived(seen, before);
            checkArchiveFile();
        }
        expectEmptyWorkRecord(QString(), what);
        workTyped_.clear();
        return what;
    }

    // A name typed over the work record's and left: when the record holds values under a real
    // name, the window asks whether it is another patient, and if so what becomes of the values.
    QString renameWork() {
        const QString before = data()->PName->text();
        const QString after = before + 'P';
        const bool another = pick(2);
        const auto answer = UnsavedWorkChoice(pick(3));
        dialogs_.answer = another;
        dialogs_.unsavedWorkAnswer = answer;
        data()->PName->setFocus(); // the box left before runs its rule
        QApplication::processEvents();
        const bool expectQuestion = isRealName(before) && showsValues();
        const TypedFields seen = shownFields(false);
        const qsizetype asked = dialogs_.questions.size();
        const int archivedBefore = archivedIn(dm_->TblItem.records());
        data()->PName->end(false);
        QTest::keyClicks(data()->PName, QStringLiteral("P"));
        QTest::keyClick(data()->PName, Qt::Key_Tab);
        const bool questioned = dialogs_.questions.size() > asked;
        QString what = QStringLiteral("name \"%1\" over \"%2\"").arg(after, before);
        if (questioned != expectQuestion)
            fail(QStringLiteral("%1: %2 whether it is another patient")
                     .arg(what, questioned ? "asked needlessly" : "not asked"));
        if (!questioned || !another)
            return what + (questioned ? QStringLiteral(" (same patient)") : QString());
        what += QStringLiteral(" (another patient, %1)")
                    .arg(QStringList{"save", "discard", "cancel"}[int(answer)]);
        if (answer == UnsavedWorkChoice::Cancel) {
            if (data()->PName->text() != before ||
                QString::fromStdString(dm_->TblItem.current()->asString("NAME")) != before)
                fail(QStringLiteral("%1 keeps the name \"%2\"").arg(what, data()->PName->text()));
            return what;
        }
        if (answer == UnsavedWorkChoice::SaveToArchive) {
            learnArchived(seen, archivedBefore);
            checkArchiveFile();
        }
        expectEmptyWorkRecord(after, what);
        workTyped_.clear();
        return what;
    }

    // The window closed with Discard and started again: the archive file holds what the model
    // expects, the work record holds no value, and the window goes on with the same file.
    QString closeAndRestart() {
        dialogs_.unsavedWorkAnswer = UnsavedWorkChoice::Discard;
        discarded_ = true;
        if (!form_->close())
            fail(QStringLiteral("the window does not close with Discard"));
        closeForm();
        checkArchiveFile();
        checkEmptyWorkRecordInFile();
        startForm();
        form_->findChild<ReportAction*>()->setDialogs(reportDialogs_);
        workTyped_.clear();
        workSeen_ = {};
        return QStringLiteral("close with Discard and start again");
    }
    void checkEmptyWorkRecordInFile() {
        const csf::ItemStore::Contents file =
            csf::ItemStore(std::filesystem::path(dir_->path().toStdString()) / "ITEM.DB").load();
        for (const csf::Record& r : file.records)
            if (r.asInteger(csf::kRecordKindField) == int(csf::RecordKind::Work))
                for (const QString& field : checkedFields())
                    if (!r.isEmpty(csf::FieldName::at(field.toStdString())))
                        return fail(
                            QStringLiteral("after Discard at the close the work record holds %1").arg(field));
    }

    // The archive list: a click on a row, an arrow key, or a search.
    QString useArchiveList() {
        if (!archiveView() || !onWorkArea())
            return QStringLiteral("(no list)");
        if (!dataPageShown()) { // the list lies on the CSF Data page
            QTabBar* tabs = workPages()->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(workPages()->indexOf(data())).center());
        }
        QTableView* view = archiveList()->ArchiveList;
        QAbstractItemModel* rows = view->model();
        switch (pick(3)) {
        case 0: {
            if (rows->rowCount() == 0)
                return QStringLiteral("(no row)");
            const int row = pick(rows->rowCount());
            view->scrollTo(rows->index(row, 1));
            QApplication::processEvents();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(rows->index(row, 1)).center());
            return QStringLiteral("click list row %1").arg(row);
        }
        case 1: {
            view->setFocus();
            QApplication::processEvents();
            const bool down = pick(2);
            QTest::keyClick(view, down ? Qt::Key_Down : Qt::Key_Up);
            return down ? QStringLiteral("list Down") : QStringLiteral("list Up");
        }
        default: {
            QString text;
            switch (pick(4)) {
            case 0:
                break;
            case 1:
                text = QStringLiteral("zz");
                break;
            case 2:
                text = QString::number(100 + pick(15));
                break;
            default:
                text = rows->rowCount() ? rows->index(pick(rows->rowCount()), 1).data().toString().right(2)
                                        : QStringLiteral("P");
            }
            QLineEdit* search = archiveList()->ArchiveSearch;
            search->setFocus();
            QApplication::processEvents();
            search->selectAll();
            if (text.isEmpty())
                QTest::keyClick(search, Qt::Key_Delete);
            else
                QTest::keyClicks(search, text);
            return QStringLiteral("search \"%1\"").arg(text);
        }
        }
    }

    // "12,200" or "12.200" typed into a box of the work record and left: where that separator groups
    // thousands in the walk's locale the text is refused with its hint and the box keeps what it showed;
    // elsewhere it is no ambiguity.
    QString typeThousandsLike() {
        if (!dataPageShown() || !csf::showsView(dm_->TblItem, csf::RecordKind::Work))
            return QStringLiteral("(no box)");
        const char* name = kBoxes[pick(int(std::size(kBoxes)))];
        NumberBox* b = box(name);
        const QChar separator = pick(2) ? QLatin1Char(',') : QLatin1Char('.');
        const QString whole = QString::number(1 + pick(20));
        const QString text = whole + separator + QStringLiteral("200");
        // A box still being typed into is left first: what it shows then is what the record holds.
        if (qobject_cast<NumberBox*>(QApplication::focusWidget()))
            key(Qt::Key_Tab);
        form_->statusBar()->clearMessage();
        const QString before = b->text();
        b->setFocus();
        QApplication::processEvents();
        b->selectAll();
        QTest::keyClicks(b, text);
        typed(analyteFields(QString::fromLatin1(name)));
        key(Qt::Key_Tab);
        const QString status = form_->statusBar()->currentMessage();
        const bool grouping = QLocale().groupSeparator() == separator;
        if (grouping) {
            const QChar decimal = separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
            const QString hint = QStringLiteral("write ") + whole + QStringLiteral("200 or ") + whole +
                                 decimal + QLatin1Char('2');
            if (!status.contains(hint) || b->text() != before)
                fail(QStringLiteral("\"%1\" in %2 (%3) was not refused with \"%4\": the box shows \"%5\", "
                                    "the status \"%6\"")
                         .arg(text, name, QLocale().name(), hint, b->text(), status));
        } else {
            if (status.contains(QLatin1String("ambiguous")))
                fail(QStringLiteral("\"%1\" in %2 (%3) was called ambiguous: %4")
                         .arg(text, name, QLocale().name(), status));
        }
        return QStringLiteral("type %1 into %2 and leave").arg(text, name);
    }

    // One random action; returns its description.
    QString act() {
        if (pick(40) == 0)
            return report();
        if (pick(150) == 0)
            return closeAndRestart();
        if (pick(8) == 0)
            return typeThousandsLike();
        switch (pick(21)) {
        case 0:
        case 1:
        case 2: {
            if (!dataPageShown())
                return QStringLiteral("(no box)");
            const char* name = kBoxes[pick(int(std::size(kBoxes)))];
            NumberBox* b = box(name);
            const QString text = numberText();
            b->setFocus();
            QApplication::processEvents();
            b->selectAll();
            QTest::keyClicks(b, text);
            typed(analyteFields(QString::fromLatin1(name)));
            return QStringLiteral("type %1 into %2").arg(text, name);
        }
        case 3:
            key(Qt::Key_Tab);
            return QStringLiteral("Tab");
        case 4: {
            const bool enter = pick(2);
            // Enter on a focused button presses it.
            auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (enter && button == data()->ArchiveBtn)
                return saveToArchive([this] { key(Qt::Key_Return); }) + QStringLiteral(" by Enter");
            if (enter && button == data()->NewPatientBtn)
                return newPatient(3);
            if (enter && button)
                key(enter ? Qt::Key_Return : Qt::Key_Escape);
            // A menu button pressed with Enter clicks after its short animation: within this action.
            if (enter && button)
                QTest::qWait(150);
            return enter ? QStringLiteral("Enter") : QStringLiteral("Esc");
        }
        case 5: {
            if (!onWorkArea())
                return QStringLiteral("(no tabs)");
            QTabBar* tabs = workPages()->tabBar();
            if (pick(3) == 0) {
                // Ctrl+Tab never reaches a hidden tab.
                key(Qt::Key_Tab, Qt::ControlModifier);
                if (!tabs->isTabVisible(workPages()->currentIndex()))
                    fail(QStringLiteral("Ctrl+Tab reached the hidden tab \"%1\"")
                             .arg(tabs->tabText(workPages()->currentIndex())));
                return QStringLiteral("Ctrl+Tab to %1").arg(workPages()->currentIndex());
            }
            const int index = pick(workPages()->count());
            if (!tabs->isTabVisible(index))
                return QStringLiteral("(hidden tab)");
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
            return QStringLiteral("work tab %1").arg(workPages()->currentIndex());
        }
        case 6:
            goToStart();
            click("CornerArchive");
            return QStringLiteral("Archive");
        case 7:
            goToStart();
            click("CornerDiagnostic");
            return QStringLiteral("Own interpretations");
        case 8: {
            goToStart();
            click("CornerTutorial");
            click("CornerButton14");
            const auto topics = csf::basicDataButtons();
            const csf::BasicDataButton& topic = topics[pick(int(topics.size()))];
            click(QByteArray(topic.button.data(), qsizetype(topic.button.size())).constData());
            return QStringLiteral("teaching topic %1").arg(QLatin1String(topic.button));
        }
        case 9:
        case 10: {
            const csf::NavButton b = csf::kNavButtons[pick(4)];
            clickIfShown(data()->MainNavigator->button(b));
            return QStringLiteral("navigate %1").arg(int(b));
        }
        case 11:
            if (!data()->ArchiveBtn->isVisibleTo(form_.get()))
                return QStringLiteral("(no save)");
            return saveToArchive([this] { data()->ArchiveBtn->click(); });
        case 12: {
            QAbstractButton* del = data()->MainNavigator->button(csf::NavButton::Delete);
            if (!del->isVisibleTo(form_.get()) || !archiveView() || !dm_->TblItem.current())
                return QStringLiteral("(no delete)");
            dialogs_.answer = true;
            // Only a record shown can be deleted.
            const bool shown = !archiveList()->showsNoRecord();
            if (shown)
                model_.erase(int(dm_->TblItem.current()->asInteger("CSF_ITEM_ID")));
            del->click();
            archived_ -= shown;
            checkArchiveFile();
            return shown ? QStringLiteral("Delete") : QStringLiteral("Delete with no record shown");
        }
        case 13:
        case 14:
            return typeDate();
        case 15:
            return typeQSpec();
        case 16:
            return newPatient();
        case 17:
        case 18:
            return useArchiveList();
        default: {
            if (!dataPageShown() || data()->PName->isReadOnly())
                return QStringLiteral("(no name)");
            if (workView())
                return renameWork();
            data()->PName->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(data()->PName, QStringLiteral("P"));
            return QStringLiteral("name +P");
        }
        }
    }

    void fail(const QString& what) {
        QFAIL(qPrintable(
            QStringLiteral("%1\nafter %2 actions: %3")
                .arg(what)
                .arg(trail_.size())
                .arg(trail_.mid(std::max<qsizetype>(0, trail_.size() - 12)).join(QStringLiteral(" | ")))));
    }

    void checkArchiveFile() {
        learnStored(); // the action may have stored the record shown before it
        const csf::ItemStore::Contents file =
            csf::ItemStore(std::filesystem::path(dir_->path().toStdString()) / "ITEM.DB").load();
        if (archivedIn(file.records) != archived_)
            fail(QStringLiteral("the archive file holds %1 archive records, the model %2")
                     .arg(archivedIn(file.records))
                     .arg(archived_));
        for (const csf::Record& r : file.records) {
            const auto typedFields = typedFor_.find(int(r.asInteger("CSF_ITEM_ID")));
            if (r.asInteger(csf::kRecordKindField) == int(csf::RecordKind::Archive) &&
                typedFields != typedFor_.end())
                for (const QString& field : checkedFields())
                    if (!r.isEmpty(csf::FieldName::at(field.toStdString())) &&
                        !typedFields->second.contains(field))
                        return fail(QStringLiteral(
                                        "the archive file holds %1 = %2 in record %3, which the model never "
                                        "typed for that patient")
                                        .arg(field, QString::fromStdString(
                                                        r.asString(csf::FieldName::at(field.toStdString()))))
                                        .arg(typedFields->first));
            const auto typed = model_.find(int(r.asInteger("CSF_ITEM_ID")));
            if (r.asInteger(csf::kRecordKindField) == int(csf::RecordKind::Archive) &&
                typed != model_.end() && !agrees(storedFields(r), typed->second))
                fail(QStringLiteral("the archive file holds record %1 as %2, the window showed %3")
                         .arg(typed->first)
                         .arg(storedFields(r).text(), typed->second.text()));
        }
    }

    // In the archive view the shown record is the highlighted row of the list; a search that
    // matches nothing shows no record. False when no record is shown.
    bool checkArchiveListRow() {
        QTableView* view = archiveList()->ArchiveList;
        const QModelIndex row = view->currentIndex();
        const QString search = archiveList()->ArchiveSearch->text();
        if (view->model()->rowCount() == 0 && !search.isEmpty()) {
            if (!data()->LblID->text().isEmpty() || !data()->PName->text().isEmpty() ||
                box("Alb_Q")->hasValue())
                fail(QStringLiteral("the search \"%1\" matches nothing, yet record %2 \"%3\" is shown")
                         .arg(search, data()->LblID->text(), data()->PName->text()));
            if (!form_->statusBar()->currentMessage().contains(search) &&
                trail_.last().contains(QLatin1String("search")))
                fail(QStringLiteral("the search \"%1\" matching nothing is not said: \"%2\"")
                         .arg(search, form_->statusBar()->currentMessage()));
            return false;
        }
        const csf::Record* r = dm_->TblItem.current();
        if (!r)
            return false;
        const QString number = QString::fromStdString(r->asString("CSF_ITEM_ID"));
        if (!row.isValid() || !view->selectionModel()->isRowSelected(row.row()))
            fail(QStringLiteral(
                     "record %1 is shown while no row of the list is highlighted (search \"%2\", %3 rows)")
                     .arg(number, search)
                     .arg(view->model()->rowCount()));
        else if (view->model()->index(row.row(), 0).data().toString() != number ||
                 data()->LblID->text() != number)
            fail(QStringLiteral("record %1 (shown as %2) is shown while the row of record %3 is highlighted")
                     .arg(number, data()->LblID->text(),
                          view->model()->index(row.row(), 0).data().toString()));
        return !QTest::currentTestFailed();
    }

    // What the shown page says about its record agrees with the derivation of that record.
    void checkShownRecord() {
        if (!onWorkArea())
            return;
        const csf::Record* r = dm_->TblItem.current();
        if (archiveView() && !checkArchiveListRow())
            return;
        if (!r)
            return;
        const csf::RecordDerivation d = csf::deriveRecord(*r);
        QWidget* page = workPages()->currentWidget();
        if (page == workPages()->TabGraphic) {
            const QString line = workPages()->IgXRecordLine->text();
            const QString number = csf::showsView(dm_->TblItem, csf::RecordKind::Work)
                                       ? QStringLiteral("new")
                                       : QString::fromStdString(r->asString("CSF_ITEM_ID"));
            if (!line.contains(number))
                fail(QStringLiteral("the Ig(X) page is headed \"%1\" while record %2 is shown")
                         .arg(line, number));
            if (d.igx != igxInputs_ || igxDocument_.empty()) {
                igxInputs_ = d.igx;
                igxDocument_ = csf::Bilde_IgX_Grafik(d.igx).text;
            }
            if (workPages()->CSFImage->document() != igxDocument_)
                fail(QStringLiteral(
                         "the Ig(X) diagram of \"%1\" is not the one of its record (QAlb %2, QIgG %3)")
                         .arg(line)
                         .arg(d.igx.albQ)
                         .arg(d.igx.iggQ));
        }
        if (page == workPages()->TabVEXA &&
            workPages()->VeXAImage->document() != csf::Show_VEXA_Diagram(d.vexa))
            fail(QStringLiteral("the VEXA diagram is not the one of its record"));
        const bool red = box("Alb_Q")->font().bold(); // the mark is red and bold
        if (page == data() && red != d.albQAboveAgeLimit)
            fail(QStringLiteral("the albumin quotient is %1 while its record is %2 the age limit")
                     .arg(red ? "red" : "black", d.albQAboveAgeLimit ? "above" : "within"));
        const QString barrier = QString::fromUtf8(csf::barrierGradeName(d.indices.BARRIER).data());
        auto* findings = data()->findChild<QLabel*>(QStringLiteral("IndicesBlock"));
        // Each finding is kept on one line: its spaces are no-break spaces.
        const QString barrierFinding =
            QString(QStringLiteral("Barrier: ") + barrier).replace(' ', QChar(0x00A0));
        if (page == data() && !findings->text().contains(barrierFinding))
            fail(QStringLiteral("the findings line \"%1\" does not give the barrier %2")
                     .arg(findings->text(), barrier));
    }

private slots:
    void walk_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("de_DE") << QStringLiteral("de_DE");
        QTest::newRow("C") << QStringLiteral("C");
        QTest::newRow("en_US") << QStringLiteral("en_US");
    }
    void walk() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const quint32 seed = quint32(envNumber("SPINORA_WALK_SEED", 20261215));
        const int steps = envNumber("SPINORA_WALK_STEPS", 2000);
        qInfo("seed %u, %d actions, locale %s", seed, steps, qPrintable(locale));
        rng_.seed(seed);
        trail_.clear();
        makeArchiveFolder();
        dialogs_ = RecordingDialogs();
        dialogs_.unsavedWorkAnswer = UnsavedWorkChoice::Discard;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
        startForm();
        reportDialogs_ = ScriptedReportDialogs{};
        form_->findChild<ReportAction*>()->setDialogs(reportDialogs_);
        archived_ = archivedIn(dm_->TblItem.records());
        model_.clear();
        pending_.reset();
        typedFor_.clear();
        workTyped_.clear();
        workSeen_ = {};
        for (int step = 1; step <= steps; ++step) {
            trail_ << QStringLiteral("%1: (failing action)").arg(step);
            const qsizetype questions = dialogs_.questions.size() + dialogs_.unsavedWorkAsked;
            noteShown();
            discarded_ = false;
            trail_.last() = QStringLiteral("%1: %2").arg(step).arg(act());
            learnStored();
            if (QTest::currentTestFailed())
                return;
            checkShownRecord();
            updateModel();
            if (workView() && onWorkArea())
                workSeen_ = shownFields(false);
            if (dialogs_.questions.size() + dialogs_.unsavedWorkAsked > questions)
                ctrlPAfterDialog();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        dialogs_.unsavedWorkAnswer = UnsavedWorkChoice::Discard;
        discarded_ = true;
        QVERIFY(form_->close());
        closeForm();
        trail_ << QStringLiteral("close, discarding");
        checkArchiveFile();
        checkEmptyWorkRecordInFile();
    }
    void cleanup() { closeForm(); }
};

QTEST_MAIN(UserWalkTest)
#include "user_walk_test.moc"
