// SPDX-License-Identifier: GPL-3.0-or-later
// The symbols in the SYMBOLS cells of VEXA's grid as they are drawn under the application's palette
// and font: every kind, on a plain and on a selected row.
#include "tests/accessibility/walks.h"

#include "desktop_access/colour_contrast.h"

#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/ui/cohort_grid.h"
#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/diagram_legend.h"
#include "cohort_stats/ui/main_form.h"
#include "cohort_stats/ui/symbol_icons.h"
#include "tests/support/scripted_vexa_dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The contrast that graphics such as a symbol need against what they are drawn on.
constexpr double kGraphicsContrast = 3.0;
// Below this contrast to the cell a pixel is the cell itself (a trace of smoothing at most).
constexpr double kInkTrace = 1.5;
// A symbol fills most of its square; drawn smaller than this share of a text line it is hard to make out.
constexpr double kLeastShareOfLine = 0.65;

a11y::Rgb rgb(QRgb c) {
    return {qRed(c), qGreen(c), qBlue(c)};
}

// The colour that most pixels of the rectangle have: the cell's background.
QRgb commonestColour(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    return commonest;
}

// The faults of the symbol in the left half of `cell` (the cell's number is drawn at its right).
QStringList symbolFaults(const QImage& shot, const QRect& cell, int line, const QString& what) {
    const QRect half(cell.left(), cell.top(), cell.width() / 2, cell.height());
    const a11y::Rgb background = rgb(commonestColour(shot, cell));
    QRect ink;
    int strong = 0;
    for (int y = half.top(); y <= half.bottom(); ++y)
        for (int x = half.left(); x <= half.right(); ++x) {
            const double ratio = a11y::contrastRatio(rgb(shot.pixel(x, y)), background);
            if (ratio >= kInkTrace)
                ink |= QRect(x, y, 1, 1);
            strong += ratio >= kGraphicsContrast ? 1 : 0;
        }
    QStringList faults;
    // A ring of a hollow symbol's outline is at least a line's height of pixels long.
    if (strong < line)
        faults << what + QStringLiteral(": %1 pixels stand out at %2:1, fewer than %3")
                             .arg(strong)
                             .arg(kGraphicsContrast)
                             .arg(line);
    if (ink.isValid() &&
        (ink.top() <= cell.top() || ink.bottom() >= cell.bottom() || ink.left() <= cell.left()))
        faults << what + QStringLiteral(": the symbol reaches the cell's edge (clipped)");
    else if (ink.height() < kLeastShareOfLine * line)
        faults << what + QStringLiteral(": the symbol is %1 pixels high beside text lines of %2")
                             .arg(ink.height())
                             .arg(line);
    return faults;
}

// The legend under the diagram shows every group whole: each entry inside the legend, at least a
// text line high, however large the font and however narrow the diagram.
QStringList legendFaults(DiagramLegend& legend) {
    QStringList faults;
    legend.refresh();
    QApplication::processEvents();
    const int line = legend.fontMetrics().height();
    const std::vector<QRect> rects = legend.entryRects(legend.width());
    if (rects.size() != legend.entries().size() || legend.entries().size() < 2)
        faults << QStringLiteral("VEXA legend: %1 entries placed for %2 groups")
                      .arg(rects.size())
                      .arg(legend.entries().size());
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (!legend.rect().contains(rects[i]) || rects[i].height() < line)
            faults << QStringLiteral("VEXA legend entry \"%1\" at %2,%3 %4x%5 is cut by the legend of %6x%7")
                          .arg(QString::fromStdString(legend.entries()[i].group))
                          .arg(rects[i].x())
                          .arg(rects[i].y())
                          .arg(rects[i].width())
                          .arg(rects[i].height())
                          .arg(legend.width())
                          .arg(legend.height());
    return faults;
}

// What a screen reader reads for the symbol cells and the row indicator: shapes and marks in words,
// not the bare kind number or "▶".
QStringList spokenSymbolFaults(CohortGrid& grid, int column) {
    QStringList faults;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (cells == nullptr)
        return {QStringLiteral("VEXA grid: no accessible table")};
    const struct {
        int kind;
        const char* spoken;
    } expected[] = {
        {0, "filled circle (0)"}, {3, "filled triangle pointing down (3)"}, {7, "open square (7)"}};
    for (const auto& e : expected) {
        QAccessibleInterface* cell = cells->cellAt(e.kind, column);
        const QString name = cell ? cell->text(QAccessible::Name) : QString();
        if (name != QLatin1String(e.spoken))
            faults << QStringLiteral("VEXA symbol %1 is read as \"%2\", not \"%3\"")
                          .arg(e.kind)
                          .arg(name, e.spoken);
    }
    const QString marker = grid.model()->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString();
    if (marker != QLatin1String("row 1, current"))
        faults << QStringLiteral("VEXA current row's header is read as \"%1\"").arg(marker);
    return faults;
}

} // namespace

QStringList symbolCellFaults() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(dialogs, dir.path().toStdString());
    form.table().close();
    for (int kind = 0; kind < kSymbolKinds; ++kind) {
        cohort::CohortRow row = cohort::ExcelMemTable::newRecord();
        row.setText("ID", "S" + std::to_string(kind));
        // Each kind its own group, counted in the legend (active, with an albumin quotient).
        row.setText("GROUP", "Patients " + std::to_string(kind)); // the longest a group may be
        row.setBoolean("active", true);
        row.setReal("ALB (Q)", 5 + kind);
        row.setInteger("SYMBOLS", kind);
        form.table().post(row);
    }
    form.model().reload();
    form.pages().setCurrentIndex(1);
    form.show();
    form.activateWindow();
    QStringList faults;
    if (!QTest::qWaitForWindowActive(&form))
        faults << QStringLiteral("VEXA does not become active");
    CohortGrid& grid = form.grid();
    const int column = CohortModel::columnOf(cohort::fieldIndex("SYMBOLS"));
    grid.setFocus();
    // The current cell's focus frame lies elsewhere: in the ID column.
    grid.setCurrentIndex(grid.cell(0, CohortModel::columnOf(cohort::fields::ID)));
    grid.clearSelection();
    for (int kind = 1; kind < kSymbolKinds; kind += 2)
        grid.selectionModel()->select(grid.cell(kind, column), QItemSelectionModel::Select);
    grid.scrollTo(grid.cell(0, column));
    QTest::qWait(1);
    const QImage shot = grid.viewport()->grab().toImage();
    const int line = grid.fontMetrics().height();
    for (int kind = 0; kind < kSymbolKinds; ++kind) {
        const QString what = QStringLiteral("VEXA symbol %1 on a %2 row")
                                 .arg(kind)
                                 .arg(kind % 2 ? QStringLiteral("selected") : QStringLiteral("plain"));
        faults << symbolFaults(shot, grid.visualRect(grid.cell(kind, column)), line, what);
    }
    faults << spokenSymbolFaults(grid, column);
    faults << legendFaults(*form.findChild<DiagramLegend*>(QStringLiteral("GroupLegend")));
    return faults;
}
