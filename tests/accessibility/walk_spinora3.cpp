// SPDX-License-Identifier: GPL-3.0-or-later
// The walk through the CSF app's window: every main page, every work page of the archive and of
// the own interpretations, the teaching pages, help and references.
#include "tests/accessibility/walks.h"

#include "tests/accessibility/walk_checks.h"

#include "csf_app/archive/data_module.h"
#include "csf_app/pages/text_catalogue.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/indices_block.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/palette_colours.h"
#include "csf_app/shell/rounded_button.h"
#include "csf_app/shell/work_pages.h"
#include "resources/spinora3/spinora3_resources.h"
#include "tests/support/recording_dialogs.h"

#include "desktop_access/colour_contrast.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class Spinora3Walk {
public:
    explicit Spinora3Walk(QStringList& faults) : faults_(faults) {
        dm_ = std::make_unique<csf::Tdm>(std::filesystem::path(dir_.path().toStdString()) / "ITEM.DB");
        form_ = std::make_unique<TCSFMainForm>(*dm_, dialogs_);
        form_->findChild<QTimer*>(QStringLiteral("StartTimer"))->stop();
        form_->show();
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_.get()))
            faults_ << QStringLiteral("Spinora3 does not become active");
        for (int tick = 0; tick < 6; ++tick)
            form_->StartTimerTimer();
    }

    void click(const QString& name) {
        auto* button = form_->findChild<QAbstractButton*>(name);
        if (button == nullptr) {
            faults_ << QStringLiteral("no button ") + name;
            return;
        }
        button->click();
    }
    void backToStart() {
        auto* pages = form_->findChild<QStackedWidget*>(QStringLiteral("TabControl1"));
        for (int i = 0; i < 5 && pages->currentWidget() != form_->mainPageWidget(csf::MainPage::TabItemStart);
             ++i)
            click(QStringLiteral("MenueBtn"));
    }
    void click(const char* name) { click(QString::fromLatin1(name)); }
    void check(const QString& page) {
        QTest::qWait(1);
        faults_ << checkPage(form_.get(), QStringLiteral("Spinora3 ") + page);
    }
    // The menu pages' titles are headings with nothing to press, not buttons.
    void checkHeadings() {
        for (RoundedButton* b : form_->findChildren<RoundedButton*>()) {
            if (!b->isInert())
                continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
            if (face->role() != QAccessible::Heading || !face->actionInterface() ||
                !face->actionInterface()->actionNames().isEmpty())
                faults_ << QStringLiteral("Spinora3 title \"%1\" is not a heading (role %2, actions %3)")
                               .arg(b->text())
                               .arg(face->role())
                               .arg(face->actionInterface() ? face->actionInterface()->actionNames().join(',')
                                                            : QString());
            if (face->text(QAccessible::Name) != b->text())
                faults_ << QStringLiteral("Spinora3 heading \"%1\" is named \"%2\"")
                               .arg(b->text(), face->text(QAccessible::Name));
        }
    }
    // The findings line is read with its text, and with the record's text as the record changes.
    void checkFindings(const QString& view) {
        auto* findings = form_->findChild<IndicesBlock*>();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(findings);
        const QString shown = findings->text().replace(QChar(0x00a0), QLatin1Char(' ')).simplified();
        if (shown.isEmpty() || face->text(QAccessible::Description) != shown)
            faults_ << QStringLiteral("Spinora3 %1: the findings line \"%2\" is read as \"%3: %4\"")
                           .arg(view, shown, face->text(QAccessible::Name),
                                face->text(QAccessible::Description));
    }
    // On the archive's data page the search and the list, which stand above the form, come before it
    // in the Tab order.
    void checkArchiveTabOrder() {
        QList<QWidget*> chain;
        for (QWidget* w = form_->nextInFocusChain(); w != form_.get() && chain.size() < 10000;
             w = w->nextInFocusChain())
            chain << w;
        const auto at = [&](const char* name) {
            return chain.indexOf(form_->findChild<QWidget*>(QString::fromLatin1(name)));
        };
        if (!(at("ArchiveSearch") < at("ArchiveList") && at("ArchiveList") < at("PName")))
            faults_ << QStringLiteral("Spinora3 archive: Tab reaches the search at %1, the list at %2, the "
                                      "patient ID at %3")
                           .arg(at("ArchiveSearch"))
                           .arg(at("ArchiveList"))
                           .arg(at("PName"));
    }
    void checkWorkPages(const QString& view) {
        auto* work = form_->findChild<WorkPages*>(QStringLiteral("TabControlWork"));
        for (int i = 0; i < work->count(); ++i) {
            if (!work->isTabVisible(i))
                continue;
            work->setCurrentIndex(i);
            check(view + ' ' + work->tabText(i));
        }
    }

private:
    QStringList& faults_;
    QTemporaryDir dir_;
    RecordingDialogs dialogs_;
    std::unique_ptr<csf::Tdm> dm_;
    std::unique_ptr<TCSFMainForm> form_;
};

} // namespace

QStringList walkSpinora3() {
    QStringList faults;
    Spinora3Walk walk(faults);
    walk.check(QStringLiteral("start menu"));
    walk.checkHeadings();
    walk.click("CornerArchive");
    walk.checkWorkPages(QStringLiteral("archive"));
    walk.checkArchiveTabOrder();
    walk.backToStart();
    walk.click("CornerDiagnostic");
    walk.checkWorkPages(QStringLiteral("own interpretation"));
    walk.backToStart();
    walk.click("CornerTutorial");
    walk.check(QStringLiteral("tutorial"));
    walk.click("CornerButton10");
    walk.check(QStringLiteral("disease patterns"));
    walk.click("CornerButton21");
    walk.check(QStringLiteral("Sorelgram page"));
    walk.backToStart();
    walk.click("CornerTutorial");
    walk.click("CornerButton14");
    walk.check(QStringLiteral("basic data"));
    walk.click("CornerButton17");
    walk.checkWorkPages(QStringLiteral("example"));
    walk.checkFindings(QStringLiteral("example"));
    walk.backToStart();
    const std::string_view reference = csf::referenceButtons().front().button;
    walk.click(QString::fromUtf8(reference.data(), static_cast<qsizetype>(reference.size())));
    walk.check(QStringLiteral("references"));
    walk.backToStart();
    walk.click("HelpButton");
    walk.check(QStringLiteral("help"));
    return faults;
}

QStringList albuminMarkFaults() {
    NumberBox box(QStringLiteral("Alb_Q"), QStringLiteral("Albumin quotient"), csf::kQuotientBox, false);
    QStringList faults;
    for (bool above : {true, false}) {
        markAlbumin(box, above);
        const QColor text = box.palette().color(QPalette::Text);
        const QColor base = box.palette().color(QPalette::Base);
        const double ratio = a11y::contrastRatio({text.red(), text.green(), text.blue()},
                                                 {base.red(), base.green(), base.blue()});
        if (ratio < a11y::kTextContrast)
            faults << QStringLiteral("albumin mark %1: contrast %2:1").arg(above).arg(ratio);
        if (box.font().bold() != above)
            faults << QStringLiteral("albumin mark %1: bold is %2").arg(above).arg(box.font().bold());
        if (above && text.red() <= std::max(text.green(), text.blue()))
            faults << QStringLiteral("albumin mark is not red: ") + text.name();
        if (!above && text != QApplication::palette().color(QPalette::Text))
            faults << QStringLiteral("unmarked albumin quotient is not in the text colour: ") + text.name();
    }
    return faults;
}

QStringList spinora3HtmlFaults() {
    QStringList faults;
    for (std::string_view name : spinora3Resources().names()) {
        const QString text = QString::fromUtf8(spinora3Resources().get(name));
        if (text.contains(QStringLiteral("<body"), Qt::CaseInsensitive))
            faults << htmlColourFaults(text, QString::fromUtf8(name));
    }
    return faults;
}
