// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/spinora3_accessible_names.h"

#include "csf_app/calc/antibodies.h"
#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/optional_date_edit.h"
#include "desktop_access/accessible_texts.h"
#include "desktop_access/focus_style.h"
#include "desktop_access/window_geometry.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr a11y::AccessibleText kTexts[] = {
    {"MenueBtn", "Menue", "Back to the menu pages"},
    {"HelpButton", "Help"},
    {"PName", "Patient ID"},
    {"ArchiveSearch", "Search the archive", "Shows the records whose ID contains the text"},
    {"ArchiveList", "Archive records"},
    {"ArchiveBtn", "Save to Archive"},
    {"ReportBtn", "Report", "Prints the findings or writes them as PDF (Ctrl+P)"},
    {"IndicesBlock", "Findings"},
    {"CSFImage", "Ig(X) Sorelgram"},
    {"VeXAImage", "VEXA Sorelgram"},
    {"TabControlWork", "Work pages"},
};

// The class boxes only show the class the index falls in: the keyboard may reach them, never change them.
class ShowOnly : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Select;
    }
};

struct IndexClass {
    const char* suffix;
    const char* description;
};
constexpr IndexClass kClasses[] = {
    {"n", "index in the normal range"},
    {"b", "index borderline"},
    {"p", "index raised: positive"},
};

void nameAntibodyRows(QWidget* window) {
    auto* showOnly = new ShowOnly(window);
    for (const csf::Antibody& a : csf::antibodies()) {
        const QString prefix = QString::fromUtf8(a.controlPrefix.data(), qsizetype(a.controlPrefix.size()));
        const QString name = QString::fromUtf8(a.name.data(), qsizetype(a.name.size()));
        for (const IndexClass& c : kClasses) {
            auto* box = window->findChild<QCheckBox*>(prefix + '_' + QLatin1String(c.suffix));
            if (box == nullptr)
                continue;
            box->setAccessibleName(name + QStringLiteral(" index class ") + QLatin1String(c.suffix));
            box->setAccessibleDescription(QString::fromLatin1(c.description));
            box->setFocusPolicy(Qt::TabFocus);
            box->installEventFilter(showOnly);
        }
        if (auto* ai = window->findChild<QLineEdit*>(prefix + QStringLiteral("_AI")))
            ai->setFocusPolicy(Qt::StrongFocus); // read-only: the keyboard reads it, nothing types into it
    }
}

void nameDateBoxes(QWidget* window) {
    auto* data = window->findChild<CsfDataPage*>();
    if (data == nullptr)
        return;
    data->Geburtsdatum->setAccessibleName(QStringLiteral("Born"));
    data->Geburtsdatum->setAccessibleDescription(QStringLiteral("Date of birth; empty when not known"));
    data->SampleDate->setAccessibleName(QStringLiteral("Sampled"));
    data->SampleDate->setAccessibleDescription(QStringLiteral("Date the sample was taken"));
    // The text being typed is what a screen reader meets first.
    for (OptionalDateEdit* edit : {data->Geburtsdatum, data->SampleDate}) {
        edit->lineEdit()->setAccessibleName(edit->accessibleName());
        edit->lineEdit()->setAccessibleDescription(edit->accessibleDescription());
    }
}

} // namespace

void applyCsfAccessibility(QWidget* window) {
    a11y::applyAccessibleTexts(window, kTexts);
    nameAntibodyRows(window);
    nameDateBoxes(window);
    // The diagrams are reached by Tab, so that the reader says what they show.
    for (const char* name : {"CSFImage", "VeXAImage"})
        if (auto* diagram = window->findChild<QWidget*>(QString::fromLatin1(name)))
            diagram->setFocusPolicy(Qt::TabFocus);
    if (auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("ArchiveList")))
        list->setTabKeyNavigation(false); // Tab leaves the list; the arrow keys move in it
    a11y::applyCommonFixes(window);
    a11y::showFocusClearly(window);
    a11y::returnFocusAfterDialogs();
}
