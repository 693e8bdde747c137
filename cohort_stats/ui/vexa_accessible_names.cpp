// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/vexa_accessible_names.h"

#include "desktop_access/accessible_texts.h"
#include "desktop_access/focus_style.h"
#include "desktop_access/window_geometry.h"

#include <QAbstractItemView>
#include <QWidget>

namespace {

constexpr a11y::AccessibleText kTexts[] = {
    {"pgc1", "Pages"},
    {"QuickFilter", "Filter by ID or group", "Shows only the rows whose ID or group contains the text"},
    {"JvDBGrid1", "Cohort table", "One row per sample; Ctrl+Z undoes a change"},
    {"web", "VEXA Sorelgram"},
    {"BitBtn1", "Activate selected", "Draws the selected rows in the diagram"},
    {"BitBtn2", "Deactivate selected", "Leaves the selected rows out of the diagram"},
    {"BitBtn3", "Save to Excel"},
    {"LoadExcelBtn", "load Excelfile", "Replaces the table by the rows of Excel workbooks"},
    {"Marker", "Marker", "The value whose accuracy the figures and the ROC curve show"},
    {"Cutoff", "Cut-off", "Values above it count as positive"},
    {"GrafikAktBtn", "Graphic refresh"},
    {"GrafikSaveBtn", "Save Graphic"},
    {"GridAndDiagram", "Table and diagram"},
    {"FrozenColumns", "Cohort table, fixed columns"},
    {"PositiveGroups", "Groups counted as positive"},
    {"NegativeGroups", "Groups counted as negative"},
    {"AccuracyFigures", "Accuracy at the cut-off"},
    {"StatisticsTable", "Statistics of the groups"},
};

} // namespace

void applyVexaAccessibility(QWidget* window) {
    a11y::applyAccessibleTexts(window, kTexts);
    if (auto* diagram = window->findChild<QWidget*>(QStringLiteral("web")))
        diagram->setFocusPolicy(Qt::TabFocus); // reached by Tab, the reader says its description
    // The result tables only show figures: Tab leaves them, the arrow keys move in them.
    for (const char* name : {"AccuracyFigures", "StatisticsTable"})
        if (auto* table = window->findChild<QAbstractItemView*>(QString::fromLatin1(name)))
            table->setTabKeyNavigation(false);
    a11y::applyCommonFixes(window);
    a11y::showFocusClearly(window);
    a11y::returnFocusAfterDialogs();
}
