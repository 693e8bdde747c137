// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded random walk of user actions on the CSF app's window, in a German and in the C
// locale. After every action the pages that show a record must show what the one derivation
// gives for that record: the diagram of the visible page, the findings line and the mark of
// the albumin quotient. After every save, delete and the close the archive file must hold the
// records the model expects, with the name, dates and numbers the window last showed for them.
// A report must give the number, findings and interpretation the window gives for its record.
// "12,200" and "12.200" left in a box are refused with their hint exactly where that separator
// groups thousands in the locale.
// A failure names the seed, the step and the actions that led to it.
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

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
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
    // The last expected Ig(X) document and its inputs (building it is the slow part of a check).
    csf::IgxInputs igxInputs_;
    std::string igxDocument_;

    int pick(int n) { return int(rng_.bounded(n)); }
    QWidget* shownPage() const { return child<QStackedWidget>("TabControl1")->currentWidget(); }
    bool onWorkArea() const { return shownPage() == form_->mainPageWidget(csf::MainPage::TabItemArchive); }
    bool dataPageShown() const { return onWorkArea() && workPages()->currentWidget() == data(); }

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
    void key(Qt::Key k) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
        QTest::keyClick(target, k);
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
        QFile::remove(reportDialogs_.fileName);
        form_->findChild<ReportAction*>()->ReportBtn->click();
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
        if (!r || !csf::showsView(dm_->TblItem, csf::RecordKind::Archive) || focus == data()->PName ||
            focus == data()->Geburtsdatum || focus == data()->SampleDate || (typing && typing->isModified()))
            return;
        model_[int(r->asInteger("CSF_ITEM_ID"))] = shownFields(true);
    }
    // A birth or sampling date typed into its editor, the birth long before the sampling and
    // both before today, so the window takes them.
    QString typeDate() {
        const bool born = pick(2);
        OptionalDateEdit* edit = born ? data()->Geburtsdatum : data()->SampleDate;
        if (!dataPageShown() || edit->isReadOnly())
            return QStringLiteral("(no date)");
        const QDate date = QDate::currentDate().addDays(born ? -3000 - pick(30000) : -pick(2000));
        edit->setFocus();
        QApplication::processEvents();
        edit->setValue(date);
        emit edit->edited();
        return QStringLiteral("%1 %2").arg(born ? "born" : "sampled", date.toString(Qt::ISODate));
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
        if (pick(8) == 0)
            return typeThousandsLike();
        switch (pick(15)) {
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
            return QStringLiteral("type %1 into %2").arg(text, name);
        }
        case 3:
            key(Qt::Key_Tab);
            return QStringLiteral("Tab");
        case 4:
            key(pick(2) ? Qt::Key_Return : Qt::Key_Escape);
            return QStringLiteral("Enter/Esc");
        case 5:
            if (!onWorkArea())
                return QStringLiteral("(no tabs)");
            workPages()->setCurrentIndex(pick(workPages()->count()));
            return QStringLiteral("work tab %1").arg(workPages()->currentIndex());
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
        case 11: {
            if (!data()->ArchiveBtn->isVisibleTo(form_.get()))
                return QStringLiteral("(no save)");
            const int before = archivedIn(dm_->TblItem.records());
            // A value still being typed is committed by the save: its number is learnt when the
            // record is shown in the archive.
            const TypedFields typed = shownFields(false);
            data()->ArchiveBtn->click();
            // records() makes a list: it is kept while `saved` points into it.
            const std::vector<csf::Record> records = dm_->TblItem.records();
            if (archivedIn(records) > before) {
                const csf::Record* saved = lastArchived(records);
                TypedFields& expected = model_[int(saved->asInteger("CSF_ITEM_ID"))] = typed;
                // A record saved without a name is named by the archive.
                if (typed.name.trimmed().isEmpty())
                    expected.name = QString::fromStdString(saved->asString("NAME"));
            }
            archived_ += archivedIn(dm_->TblItem.records()) - before;
            checkArchiveFile();
            return QStringLiteral("Save to Archive");
        }
        case 12: {
            QAbstractButton* del = data()->MainNavigator->button(csf::NavButton::Delete);
            if (!del->isVisibleTo(form_.get()) || !csf::showsView(dm_->TblItem, csf::RecordKind::Archive) ||
                !dm_->TblItem.current())
                return QStringLiteral("(no delete)");
            model_.erase(int(dm_->TblItem.current()->asInteger("CSF_ITEM_ID")));
            del->click();
            --archived_;
            checkArchiveFile();
            return QStringLiteral("Delete");
        }
        case 13:
            return typeDate();
        default: {
            if (!dataPageShown())
                return QStringLiteral("(no name)");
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
        const csf::ItemStore::Contents file =
            csf::ItemStore(std::filesystem::path(dir_->path().toStdString()) / "ITEM.DB").load();
        if (archivedIn(file.records) != archived_)
            fail(QStringLiteral("the archive file holds %1 archive records, the model %2")
                     .arg(archivedIn(file.records))
                     .arg(archived_));
        for (const csf::Record& r : file.records) {
            const auto typed = model_.find(int(r.asInteger("CSF_ITEM_ID")));
            if (r.asInteger(csf::kRecordKindField) == int(csf::RecordKind::Archive) &&
                typed != model_.end() && !agrees(storedFields(r), typed->second))
                fail(QStringLiteral("the archive file holds record %1 as %2, the window showed %3")
                         .arg(typed->first)
                         .arg(storedFields(r).text(), typed->second.text()));
        }
    }

    // What the shown page says about its record agrees with the derivation of that record.
    void checkShownRecord() {
        if (!onWorkArea())
            return;
        const csf::Record* r = dm_->TblItem.current();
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
        for (int step = 1; step <= steps; ++step) {
            trail_ << QStringLiteral("%1: (failing action)").arg(step);
            trail_.last() = QStringLiteral("%1: %2").arg(step).arg(act());
            if (QTest::currentTestFailed())
                return;
            checkShownRecord();
            updateModel();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        closeForm();
        trail_ << QStringLiteral("close");
        checkArchiveFile();
    }
    void cleanup() { closeForm(); }
};

QTEST_MAIN(UserWalkTest)
#include "user_walk_test.moc"
