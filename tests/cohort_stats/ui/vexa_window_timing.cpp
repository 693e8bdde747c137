// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what a person feels with a large workbook in the window (not a test): the longest time the
// window's event loop waits while the workbook is read and while the table is handed over, the time of
// sorting and filtering the grid, of selecting every row, of deactivating and activating them all, of
// an edit, a delete and their undo (each with the diagram following), of copying and pasting rows, and
// the longest wait of the event loop while Save Graphic writes a PDF and a PNG.
// Usage: vexa_window_timing <workbook> [quick filter text]
#include "cohort_stats/ui/cohort_grid.h"
#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/main_form.h"
#include "tests/support/scripted_vexa_dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {

// The longest gap between the ticks of a 10 ms timer on the window's thread while it runs.
class TickGaps : public QObject {
public:
    TickGaps() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            longest_ = std::max(longest_, clock_.restart());
            ++ticks_;
        });
        clock_.start();
        timer_.start(10);
    }
    // Up to now, the time since the last tick included.
    qint64 longest() const { return std::max(longest_, clock_.elapsed()); }
    int ticks() const { return ticks_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    int ticks_ = 0;
};

// The time of `action` and the longest wait of the event loop meanwhile.
template <typename Action> std::pair<qint64, qint64> withGaps(Action&& action) {
    TickGaps gaps;
    QElapsedTimer clock;
    clock.start();
    action();
    QApplication::processEvents();
    return {clock.elapsed(), gaps.longest()};
}

template <typename Action> qint64 milliseconds(Action&& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    QApplication::processEvents();
    return clock.elapsed();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: vexa_window_timing <workbook> [filter]\n");
        return 2;
    }
    ScriptedDialogs dialogs;
    dialogs.unsavedAnswer = VexaUserDialogs::UnsavedAnswer::Discard;
    TMainForm form(dialogs, QDir::tempPath().toStdString());
    form.pages().setCurrentIndex(1);
    form.show();
    QApplication::processEvents();

    qint64 longestGap = 0;
    qint64 longestWhileReading = -1;
    qint64 reading = 0;
    QElapsedTimer clock;
    const qint64 load = milliseconds([&] {
        TickGaps gaps;
        clock.start();
        // The table handed over from the worker: reading is done, the diagram and the grid follow.
        QObject::connect(&form.model(), &QAbstractItemModel::modelReset, &gaps, [&] {
            if (longestWhileReading < 0 && form.table().rowCount() > 0) {
                longestWhileReading = gaps.longest();
                reading = clock.elapsed();
            }
        });
        form.loadFiles({QString::fromLocal8Bit(argv[1])});
        longestGap = gaps.longest();
    });
    std::printf("reading: %lld ms, longest wait of the event loop %lld ms\n", reading, longestWhileReading);
    std::printf("load with diagram and grid: %lld ms for %zu rows, longest wait %lld ms (the hand-over)\n",
                load, form.table().rowCount(), longestGap);
    CohortGrid& grid = form.grid();
    for (const int column : {1, 5, 8}) {
        const QString title = grid.model()->headerData(column, Qt::Horizontal).toString();
        std::printf("sort by \"%s\": %lld ms\n", qPrintable(title),
                    milliseconds([&] { grid.sortByColumn(column, Qt::AscendingOrder); }));
    }
    auto* filter = form.findChild<QLineEdit*>("QuickFilter");
    const QString text = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("77");
    const qint64 filtering = milliseconds([&] { filter->setText(text); });
    std::printf("filter \"%s\": %lld ms, %d rows shown\n", qPrintable(text), filtering,
                grid.model()->rowCount());
    std::printf("filter cleared: %lld ms\n", milliseconds([&] { filter->clear(); }));
    std::printf("select all: %lld ms\n", milliseconds([&] { grid.selectAll(); }));
    std::printf("deactivate all and show the diagram: %lld ms\n",
                milliseconds([&] { form.findChild<QPushButton*>("BitBtn2")->click(); }));
    std::printf("activate all and show the diagram: %lld ms\n",
                milliseconds([&] { form.findChild<QPushButton*>("BitBtn1")->click(); }));

    grid.clearSelection();
    grid.sortByColumn(-1, Qt::AscendingOrder);
    const QModelIndex cell = grid.cell(500, CohortModel::columnOf(cohort::fields::ALB_Q));
    std::printf("edit a quotient and store the row, diagram following: %lld ms\n", milliseconds([&] {
                    grid.setCurrentIndex(cell);
                    grid.model()->setData(cell, QStringLiteral("12.5"), Qt::EditRole);
                    grid.leaveGrid();
                }));
    dialogs.yes = true;
    std::printf("delete 4 selected rows, diagram following: %lld ms\n", milliseconds([&] {
                    grid.setCurrentIndex(grid.cell(10, 1));
                    for (const int row : {20, 30, 40}) {
                        grid.selectionModel()->select(grid.cell(row, 1), QItemSelectionModel::Select |
                                                                             QItemSelectionModel::Rows);
                    }
                    grid.deleteSelectedRows();
                }));
    std::printf("undo the delete: %lld ms\n", milliseconds([&] { form.undo(); }));
    std::printf("undo the edit: %lld ms\n", milliseconds([&] { form.undo(); }));
    grid.selectionModel()->select(QItemSelection(grid.model()->index(0, 0), grid.model()->index(999, 0)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    std::printf("copy 1000 rows: %lld ms\n", milliseconds([&] { grid.copySelection(); }));
    std::printf("paste 1000 rows, diagram following: %lld ms\n", milliseconds([&] { grid.paste(); }));
    std::printf("undo the paste: %lld ms\n", milliseconds([&] { form.undo(); }));
    for (const char* type : {"pdf", "png"}) {
        const QString path =
            QDir::temp().filePath(QStringLiteral("vexa_window_timing.") + QLatin1String(type));
        dialogs.saveChoice = VexaUserDialogs::SaveChoice{path, 1};
        const auto [total, gap] = withGaps([&] { form.findChild<QPushButton*>("GrafikSaveBtn")->click(); });
        std::printf("Save Graphic %s of %zu rows: %lld ms, longest wait of the event loop %lld ms\n", type,
                    form.table().rowCount(), total, gap);
        QFile::remove(path);
    }
    return 0;
}
