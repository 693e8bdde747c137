// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests of VEXA: what only the window shows — the grid's editing, selection and symbol cells,
// the button flows with their dialogs, and the help page. The library rules are tested with the libraries.
#include "cohort_stats/core/diagram_refresh.h"
#include "cohort_stats/core/field_schema.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "cohort_stats/ui/cohort_grid.h"
#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/diagram_view.h"
#include "cohort_stats/ui/frozen_columns.h"
#include "cohort_stats/ui/help_form.h"
#include "cohort_stats/ui/import_progress.h"
#include "cohort_stats/ui/main_form.h"
#include "tests/support/scripted_vexa_dialogs.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>

namespace {

int column(const char* field) {
    return CohortModel::columnOf(cohort::fieldIndex(field));
}

// A workbook of four samples as CSV text, every row active after the import.
QString writeSamples(const QTemporaryDir& dir) {
    const QString path = dir.filePath("samples.csv");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("ID,GROUP,ALB (CSF),ALB (Ser),VEXA (CSF),VEXA (Ser),SYMBOLS\n"
               "S1,A,148,47.4,0.8,11.89,2\n"
               "S2,A,300,40,2.5,12,4\n"
               "S3,B,500,41,9.0,14,6\n"
               "S4,B,220,45,0.3,10,1\n");
    return path;
}

// A CSV cohort of `rows` samples, each usable.
QString writeCohort(const QTemporaryDir& dir, int rows) {
    const QString path = dir.filePath(QStringLiteral("cohort%1.csv").arg(rows));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("ID,GROUP,ALB (CSF),ALB (Ser),VEXA (CSF),VEXA (Ser),SYMBOLS\n");
    for (int i = 1; i <= rows; ++i) {
        file.write(QStringLiteral("C%1,G%2,%3,40,%4,12,%5\n")
                       .arg(i)
                       .arg(i % 7)
                       .arg(100 + i % 400)
                       .arg(0.5 + (i % 90) / 10.0)
                       .arg(i % 8)
                       .toUtf8());
    }
    return path;
}

// How the diagram document draws the template row "Example A" (a filled triangle pointing down), the
// samples of writeSamples() (S4 also after its albumin quotient was typed as 10), and a filled circle of
// size 200 at the albumin quotient 5 and the VEXA quotient 150.
constexpr const char* kExampleA =
    R"(<polygon points="3922,13432 3772,13132 4072,13132"  class="triangle" style="fill:black;stroke:black;stroke-width:5;opacity:1.0"/>)";
constexpr const char* kS1 =
    R"(<polygon points="3922,13132 3772,13432 4072,13432"  class="triangle" style="fill:black;stroke:black;stroke-width:5;opacity:1.0"/>)";
constexpr const char* kS2 =
    R"(<polygon points="5423,11049 5273,11349 5573,11349" style="fill:white;stroke:black;stroke-width:5;opacity:1.0"  class="triangle" />)";
constexpr const char* kS3 =
    R"(<polyline points="6085,8973 6385,8973 6385,9273 6085,9273 6085,8973" style="fill:black;stroke:black;stroke-width:5;opacity:1.0" />)";
constexpr const char* kS4 =
    R"(<rect x="4515" y="14768" rx="4815" ry="15068" width="300" height="300" style="fill:white;stroke:black;stroke-width:5;opacity:1.0"/>)";
constexpr const char* kS4AtQuotient10 =
    R"(<rect x="5761" y="14768" rx="6061" ry="15068" width="300" height="300" style="fill:white;stroke:black;stroke-width:5;opacity:1.0"/>)";
constexpr const char* kCircleOf200 =
    R"(<rect x="4634" y="11853" rx="4834" ry="12053" width="200" height="200" style="fill:black;stroke:black;stroke-width:5;opacity:1.0"/>)";

// The symbol lines of a diagram document: those after the last reference curve, before the closing tag.
QStringList drawnSymbols(const std::string& document) {
    const QStringList lines = QString::fromStdString(document).split(QStringLiteral("\r\n"));
    qsizetype lastCurve = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral("<path fill=\"none\""))) {
            lastCurve = i;
        }
    }
    const qsizetype closing = lines.lastIndexOf(QStringLiteral("</svg>"));
    if (lastCurve < 0 || closing < lastCurve) {
        return {QStringLiteral("no diagram document")};
    }
    return lines.mid(lastCurve + 1, closing - lastCurve - 1);
}

// The symbols a diagram view paints, each as "kind size x,y" (diagram units).
QStringList placedSymbols(const DiagramView& view) {
    QStringList symbols;
    for (const vexa::PlacedSymbol& symbol : view.symbols()) {
        symbols << QStringLiteral("%1 %2 %3,%4")
                       .arg(symbol.art)
                       .arg(symbol.size)
                       .arg(symbol.position.x)
                       .arg(symbol.position.y);
    }
    return symbols;
}

// The stored rows with every field, and the diagram the window shows: what undo and redo restore.
struct TableState {
    std::vector<cohort::CohortRow> rows;
    std::string document;
    QStringList symbols;
    bool operator==(const TableState&) const = default;
};

// The diagram the window shows against one built afresh from the table.
void compareWithFreshDiagram(TMainForm& form) {
    const cohort::CohortDiagram fresh = cohort::buildCohortDiagram(form.table());
    QVERIFY(form.diagram().document() == fresh.document);
    QCOMPARE(form.diagram().symbols().size(), fresh.symbols.size());
    for (std::size_t i = 0; i < fresh.symbols.size(); ++i) {
        QCOMPARE(form.diagram().symbols()[i].position.x, fresh.symbols[i].position.x);
        QCOMPARE(form.diagram().symbols()[i].position.y, fresh.symbols[i].position.y);
        QCOMPARE(form.diagram().symbols()[i].art, fresh.symbols[i].art);
    }
}

// Counts the dark pixels in the square at the left of a cell, as high as the cell, as the grid shows it.
int darkPixelsAtCellStart(CohortGrid& grid, const QModelIndex& index) {
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(index);
    int dark = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x < cell.left() + cell.height(); ++x) {
            dark += qGray(shot.pixel(x, y)) < 64 ? 1 : 0;
        }
    }
    return dark;
}

} // namespace

class VexaWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dataHome_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<TMainForm> form_;

    CohortGrid& grid() { return form_->grid(); }
    QPushButton* button(const char* name) { return form_->findChild<QPushButton*>(name); }

    // Opens the cell's editor, types `text` and leaves the cell with `key`.
    void typeInto(int row, const char* field, const QString& text, Qt::Key key = Qt::Key_Tab) {
        const QModelIndex index = grid().cell(row, column(field));
        grid().setFocus();
        grid().setCurrentIndex(index);
        grid().edit(index);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(editor != nullptr, field);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect cell = grid().visualRect(grid().cell(row, column("ID")));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    TableState tableState() {
        return {{form_->table().rows().begin(), form_->table().rows().end()},
                form_->diagram().document(),
                placedSymbols(form_->diagram())};
    }

    QStringList tableIds() {
        QStringList ids;
        for (const cohort::CohortRow& row : form_->table().rows()) {
            ids << QString::fromStdString(row.text("ID"));
        }
        return ids;
    }

    bool focusInGrid() {
        const QWidget* focus = QApplication::focusWidget();
        return focus == &grid() || grid().isAncestorOf(focus);
    }

    // Runs `action` and cancels the progress dialog of that title as soon as it shows; answers whether
    // it showed.
    bool cancelProgressDuring(const QString& title, const std::function<void()>& action) {
        bool shown = false;
        QTimer canceller;
        connect(&canceller, &QTimer::timeout, [&] {
            for (auto* progress : form_->findChildren<QProgressDialog*>()) {
                if (progress->isVisible() && (title.isEmpty() || progress->windowTitle() == title)) {
                    shown = true;
                    progress->cancel();
                }
            }
        });
        canceller.start(20);
        action();
        canceller.stop();
        return shown;
    }

    void loadSamples() {
        dialogs_->openName = writeSamples(*folder_);
        form_->LoadExcelBtnClick();
        QCOMPARE(form_->table().rowCount(), std::size_t(4));
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
    }

    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        dialogs_ = std::make_unique<ScriptedDialogs>();
        form_ = std::make_unique<TMainForm>(*dialogs_, folder_->path().toStdString());
        form_->pages().setCurrentIndex(1);
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    void cleanup() {
        form_.reset();
        QCOMPARE(dialogs_->errors, QStringList());
    }

    void startShowsInfoPageAndWritesTheExampleFiles() {
        form_ = std::make_unique<TMainForm>(*dialogs_, folder_->path().toStdString());
        QCOMPARE(form_->pages().currentWidget()->objectName(), QString("InfoSheet"));
        QVERIFY(QFile::exists(folder_->filePath("Example.xlsx")));
        QVERIFY(QFile::exists(folder_->filePath("Example.xls")));
        QCOMPARE(form_->model().rowCount(), 1);
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList{kExampleA});
    }

    void reservedColumnsStayHiddenAfterLoads() {
        for (int load = 0; load < 2; ++load) {
            loadSamples();
            QStringList shown;
            for (int col = 0; col < form_->model().columnCount(); ++col) {
                if (!grid().isColumnHidden(col)) {
                    shown << form_->model().headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
                }
            }
            QCOMPARE(shown.size(), 17);
            QCOMPARE(shown.first(), QString("active"));
            QCOMPARE(shown.last(), QString("VEXA IF"));
        }
    }

    void cancelledLoadKeepsTheTableAndTheDiagram() {
        const std::string before = form_->diagram().document();
        dialogs_->openName.clear();
        form_->LoadExcelBtnClick();
        QCOMPARE(dialogs_->openDialogs, 1);
        QCOMPARE(form_->model().rowCount(), 1);
        QCOMPARE(form_->table().row(0).text("ID"), std::string("Example A"));
        QVERIFY(form_->diagram().document() == before);
        QCOMPARE(dialogs_->unsavedQuestions, QStringList());
    }

    void deactivationFollowsTheOrderOfSelection() {
        loadSamples();
        clickRow(2);
        clickRow(0, Qt::ControlModifier);
        const std::string before = form_->diagram().document();
        button("BitBtn2")->click();
        QStringList active;
        for (const cohort::CohortRow& row : form_->table().rows()) {
            active << QString::fromStdString(row.text("ID") + (row.boolean("active") ? "+" : "-"));
        }
        QCOMPARE(active, QStringList({"S1-", "S2+", "S3-", "S4+"}));
        // The cursor goes to the row selected first, not to the top one.
        QCOMPARE(grid().currentIndex().row(), 2);
        QCOMPARE(form_->table().current().value(), std::size_t(2));
        QVERIFY(form_->diagram().document() != before);
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList({kS2, kS4}));
    }

    // Activation reads again only the rows it changes and those stored in the grid since; the document
    // is built only when asked for, and is that of the whole table.
    void activationShowsTheChangedRowsWithoutBuildingTheDocument() {
        loadSamples();
        const cohort::DiagramRows& shown = form_->diagram().rows();
        const std::size_t built = shown.documentsBuilt();
        typeInto(3, "ALB (Q)", "10");
        button("BitBtn1")->setFocus();
        QVERIFY(!form_->model().editingRow());
        clickRow(1);
        button("BitBtn2")->click();
        QCOMPARE(shown.documentsBuilt(), built);

        QCOMPARE(placedSymbols(form_->diagram()),
                 QStringList({"2 300 3922,13432", "6 300 6235,9273", "1 300 5911,14918"}));
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList({kS1, kS3, kS4AtQuotient10}));
        QCOMPARE(shown.documentsBuilt(), built + 1);
    }

    void handTypedRowIsInactiveUntilActivatedThenAFilledCircleOf200() {
        const int row = form_->model().rowCount();
        grid().setFocus();
        grid().setCurrentIndex(grid().cell(row - 1, column("ID")));
        QTest::keyClick(&grid(), Qt::Key_Down);
        QCOMPARE(form_->model().rowCount(), row + 1);
        QVERIFY(form_->model().isEditing(row));
        typeInto(row, "ID", "Hand");
        typeInto(row, "ALB (CSF)", "200");
        typeInto(row, "ALB (Ser)", "40");
        typeInto(row, "VEXA (CSF)", "1.5");
        typeInto(row, "VEXA (Ser)", "10");
        button("GrafikAktBtn")->setFocus();
        QCOMPARE(form_->table().rowCount(), std::size_t(row + 1));
        const cohort::CohortRow& typed = form_->table().row(row);
        QCOMPARE(typed.text("ID"), std::string("Hand"));
        QVERIFY(!typed.boolean("active"));

        button("GrafikAktBtn")->click();
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList{kExampleA});
        grid().selectRow(row);
        button("BitBtn1")->click();
        QVERIFY(form_->table().row(row).boolean("active"));
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList({kExampleA, kCircleOf200}));
    }

    void untouchedNewRowIsDroppedOnLeaving() {
        grid().setFocus();
        grid().setCurrentIndex(grid().cell(0, column("ID")));
        QTest::keyClick(&grid(), Qt::Key_Down);
        QCOMPARE(form_->model().rowCount(), 2);
        button("BitBtn3")->setFocus();
        QCOMPARE(form_->model().rowCount(), 1);
        QCOMPARE(form_->table().rowCount(), std::size_t(1));
    }

    void deletingARowAsksFirst() {
        loadSamples();
        grid().setFocus();
        grid().setCurrentIndex(grid().cell(1, column("ID")));
        dialogs_->yes = false;
        QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dialogs_->questions, QStringList{"Delete record?"});
        QCOMPARE(form_->table().rowCount(), std::size_t(4));
        dialogs_->yes = true;
        QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
        QStringList ids;
        for (const cohort::CohortRow& row : form_->table().rows()) {
            ids << QString::fromStdString(row.text("ID"));
        }
        QCOMPARE(ids, QStringList({"S1", "S3", "S4"}));
    }

    void openingAndLeavingAnEditorWithoutChangeLeavesTheRowAlone() {
        const QModelIndex quotient = grid().cell(0, column("ALB (Q)"));
        grid().setFocus();
        grid().setCurrentIndex(quotient);
        grid().edit(quotient);
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        grid().setCurrentIndex(grid().cell(0, column("ID")));
        QVERIFY(!form_->model().editingRow());
        QCOMPARE(form_->table().row(0).real("ALB (CSF)"), 148.0);
    }

    void escapeDropsTheEditsOfTheRow() {
        typeInto(0, "ID", "Changed");
        QCOMPARE(grid().cell(0, column("ID")).data().toString(), QString("Changed"));
        // The first Escape closes the editor that Tab opened in the next cell, the second one the row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(&grid(), Qt::Key_Escape);
        QVERIFY(!form_->model().editingRow());
        QCOMPARE(grid().cell(0, column("ID")).data().toString(), QString("Example A"));
        QCOMPARE(form_->table().row(0).text("ID"), std::string("Example A"));
    }

    void leavingAnAlbuminColumnRecalculatesAndOnlyATypedQuotientClearsTheConcentrations() {
        const double qLimBefore = form_->table().row(0).real("Q LIM");
        typeInto(0, "ALB (CSF)", "200");
        const cohort::CohortRow& edited = form_->model().rowValues(0);
        QCOMPARE(edited.real("ALB (Q)"), 4.2);
        QVERIFY(edited.real("Q LIM") != qLimBefore);
        // Stored only when the row is left.
        QCOMPARE(form_->table().row(0).real("ALB (CSF)"), 148.0);

        // Tabbing through the quotient column changes nothing.
        QCOMPARE(grid().currentIndex().column(), column("ALB (Ser)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(grid().currentIndex().column(), column("ALB (Q)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(grid().currentIndex().column(), column("VEXA (CSF)"));
        QCOMPARE(form_->model().rowValues(0).real("ALB (CSF)"), 200.0);
        QCOMPARE(form_->model().rowValues(0).real("ALB (Ser)"), 47.4);
        button("BitBtn1")->setFocus();
        QVERIFY(!form_->model().editingRow());
        QCOMPARE(form_->table().row(0).real("ALB (CSF)"), 200.0);
        QCOMPARE(form_->table().row(0).real("ALB (Q)"), 4.2);

        // A typed quotient replaces the concentrations when its column is left.
        typeInto(0, "ALB (Q)", "10");
        button("BitBtn1")->setFocus();
        QCOMPARE(form_->table().row(0).real("ALB (Q)"), 10.0);
        QCOMPARE(form_->table().row(0).real("ALB (CSF)"), 0.0);
        QCOMPARE(form_->table().row(0).real("ALB (Ser)"), 0.0);
        QCOMPARE(form_->table().row(0).real("Q LIM"), 29.51);
    }

    // Each way of dropping a new row: the row goes, nothing else changes, and the program goes on.
    void newRowIsDroppedCleanlyOnEveryCancelOrDeletePath() {
        enum class Path {
            TabsThenEscape,
            TabsThenDelete,
            EscapeWithoutTabs,
            ContextMenuDelete,
            LeaveUntouched
        };
        for (const Path path : {Path::TabsThenEscape, Path::TabsThenDelete, Path::EscapeWithoutTabs,
                                Path::ContextMenuDelete, Path::LeaveUntouched}) {
            init();
            grid().setFocus();
            grid().setCurrentIndex(grid().cell(0, column("ID")));
            QTest::keyClick(&grid(), Qt::Key_Down);
            QVERIFY(form_->model().isEditing(1));
            if (path != Path::LeaveUntouched) {
                QTest::keyClick(&grid(), 'A');
                QTest::keyClicks(QApplication::focusWidget(), "B1");
            }
            if (path == Path::TabsThenEscape || path == Path::TabsThenDelete ||
                path == Path::ContextMenuDelete) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(form_->model().rowValues(1).text("ID"), std::string("AB1"));
            }
            if (path != Path::LeaveUntouched) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
            dialogs_->yes = true;
            switch (path) {
            case Path::TabsThenEscape:
            case Path::EscapeWithoutTabs:
                QTest::keyClick(&grid(), Qt::Key_Escape);
                break;
            case Path::TabsThenDelete:
                QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
                QCOMPARE(dialogs_->questions, QStringList{"Delete record?"});
                break;
            case Path::ContextMenuDelete:
                grid().findChild<QAction*>("DeleteRecordAction")->trigger();
                QCOMPARE(dialogs_->questions, QStringList{"Delete record?"});
                break;
            case Path::LeaveUntouched:
                button("BitBtn3")->setFocus();
                break;
            }
            QCOMPARE(form_->model().rowCount(), 1);
            QCOMPARE(form_->table().rowCount(), std::size_t(1));
            QCOMPARE(form_->table().row(0).text("ID"), std::string("Example A"));
            QVERIFY(!form_->model().editingRow());
            QVERIFY(!form_->model().hasUnsavedChanges());
            cleanup();
        }
    }

    void storedRowsAreDeletedFromTheContextMenuAfterAsking() {
        loadSamples();
        QCOMPARE(grid().contextMenuPolicy(), Qt::ActionsContextMenu);
        auto* remove = grid().findChild<QAction*>("DeleteRecordAction");
        QVERIFY(grid().actions().contains(remove));
        // A row being edited is deleted with its edits.
        typeInto(2, "GROUP", "edited");
        QVERIFY(form_->model().editingRow());
        dialogs_->yes = false;
        remove->trigger();
        QCOMPARE(form_->table().rowCount(), std::size_t(4));
        dialogs_->yes = true;
        remove->trigger();
        QStringList ids;
        for (const cohort::CohortRow& row : form_->table().rows()) {
            ids << QString::fromStdString(row.text("ID"));
        }
        QCOMPARE(ids, QStringList({"S1", "S2", "S4"}));
        QVERIFY(!form_->model().editingRow());
        QVERIFY(form_->model().hasUnsavedChanges());
    }

    void numberCellsTakeAPointOrACommaInEveryLocaleAndRefuseOtherText() {
        for (const QLocale& locale :
             {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
            QLocale::setDefault(locale);
            init();
            typeInto(0, "VEXA (CSF)", "0.5");
            QCOMPARE(form_->model().rowValues(0).real("VEXA (CSF)"), 0.5);
            typeInto(0, "VEXA (CSF)", "1,5");
            QCOMPARE(form_->model().rowValues(0).real("VEXA (CSF)"), 1.5);
            QCOMPARE(grid().cell(0, column("VEXA (CSF)")).data().toString(), locale.toString(1.5));
            typeInto(0, "VEXA (CSF)", "n.d.");
            QCOMPARE(form_->model().rowValues(0).real("VEXA (CSF)"), 1.5);
            QTRY_COMPARE(dialogs_->messages.size(), 1);
            QVERIFY(dialogs_->messages[0].contains("\"n.d.\" is not a number"));
            QVERIFY(form_->statusBar()->currentMessage().contains("\"VEXA (CSF)\" keeps its value"));
            cleanup();
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void loadAsksBeforeDroppingTypedRowsAndEmptiesNothingBeforeAFileIsChosen() {
        struct Case {
            VexaUserDialogs::UnsavedAnswer answer;
            bool fileChosen;
            int openDialogs;
            const char* firstId;
        };
        const Case cases[] = {
            {VexaUserDialogs::UnsavedAnswer::Cancel, true, 0, "Changed"},
            {VexaUserDialogs::UnsavedAnswer::Discard, false, 1, "Changed"},
            {VexaUserDialogs::UnsavedAnswer::Discard, true, 1, "S1"},
            {VexaUserDialogs::UnsavedAnswer::Save, true, 1, "S1"},
        };
        for (const Case& c : cases) {
            init();
            typeInto(0, "ID", "Changed");
            dialogs_->unsavedAnswer = c.answer;
            dialogs_->openName = c.fileChosen ? writeSamples(*folder_) : QString();
            dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("saved"), 2};
            form_->LoadExcelBtnClick();
            QCOMPARE(dialogs_->unsavedQuestions, QStringList{TMainForm::kUnsavedQuestion});
            QCOMPARE(dialogs_->openDialogs, c.openDialogs);
            QCOMPARE(form_->table().row(0).text("ID"), std::string(c.firstId));
            if (c.answer == VexaUserDialogs::UnsavedAnswer::Save) {
                const auto saved = cohort::openWorkbook(folder_->filePath("saved.xlsx").toStdString());
                auto rows = saved->rows(0);
                cohort::Row row;
                QVERIFY(rows->next(row) && rows->next(row));
                QCOMPARE(row.at(2).text, std::string("Changed"));
            }
            cleanup();
        }
        // An imported table that nobody touched goes without a question.
        init();
        loadSamples();
        loadSamples();
        QCOMPARE(dialogs_->unsavedQuestions, QStringList());
    }

    void closingAsksBeforeDroppingChangedRows() {
        struct Case {
            VexaUserDialogs::UnsavedAnswer answer;
            bool closed;
        };
        for (const Case& c : {Case{VexaUserDialogs::UnsavedAnswer::Cancel, false},
                              Case{VexaUserDialogs::UnsavedAnswer::Discard, true}}) {
            init();
            QVERIFY(form_->close());
            QCOMPARE(dialogs_->unsavedQuestions, QStringList());
            init();
            loadSamples();
            clickRow(1);
            button("BitBtn2")->click(); // deactivating is a change too
            dialogs_->unsavedAnswer = c.answer;
            QCOMPARE(form_->close(), c.closed);
            QCOMPARE(dialogs_->unsavedQuestions.size(), 1);
            cleanup();
        }
        // Text still in an open editor counts as typed.
        init();
        const QModelIndex id = grid().cell(0, column("ID"));
        grid().setFocus();
        grid().setCurrentIndex(id);
        grid().edit(id);
        QTest::keyClicks(QApplication::focusWidget(), "Typed");
        dialogs_->unsavedAnswer = VexaUserDialogs::UnsavedAnswer::Cancel;
        QVERIFY(!form_->close());
        QCOMPARE(dialogs_->unsavedQuestions.size(), 1);
        QCOMPARE(form_->table().row(0).text("ID"), std::string("Typed"));
    }

    void importRunsBesideTheEventLoopAndCancelKeepsNothing() {
        loadSamples();
        const QString cohort = writeCohort(*folder_, 6000);
        bool cancelled = false;
        QTimer::singleShot(0, [&] {
            auto* progress = form_->findChild<QProgressDialog*>();
            QVERIFY(progress != nullptr);
            progress->cancel();
            cancelled = true;
        });
        form_->loadFiles({cohort});
        QVERIFY(cancelled);
        QCOMPARE(form_->table().rowCount(), std::size_t(0));
        QCOMPARE(form_->model().rowCount(), 0);
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList());
        QCOMPARE(form_->statusBar()->currentMessage(), QString("Loading was stopped; nothing was loaded."));
        QCOMPARE(dialogs_->messages, QStringList());

        bool eventsRan = false;
        QTimer::singleShot(0, [&] { eventsRan = true; });
        form_->loadFiles({cohort});
        QVERIFY(eventsRan);
        QCOMPARE(form_->table().rowCount(), std::size_t(6000));
        QCOMPARE(form_->model().rowCount(), 6000);
        QCOMPARE(form_->table().row(5999).text("ID"), std::string("C6000"));
        const QStringList symbols = drawnSymbols(form_->diagram().document());
        QCOMPARE(symbols.size(), 6000);
        QCOMPARE(
            symbols.first(),
            R"(<rect x="3406" y="13827" rx="3706" ry="14127" width="300" height="300" style="fill:white;stroke:black;stroke-width:5;opacity:1.0"/>)");
        QCOMPARE(
            symbols.last(),
            R"(<rect x="3406" y="9439" rx="3706" ry="9739" width="300" height="300" style="fill:black;stroke:black;stroke-width:5;opacity:1.0"/>)");
        QVERIFY2(form_->statusBar()->currentMessage().endsWith(
                     ": 6000 rows imported, 0 rows discarded (numbers read with decimal points)"),
                 qPrintable(form_->statusBar()->currentMessage()));
        QVERIFY(form_->findChild<QProgressDialog*>() == nullptr);
        QVERIFY(form_->findChild<QWidget*>("VEXASheet")->isEnabled());
    }

    QStringList shownIds() {
        QStringList ids;
        for (int row = 0; row < grid().model()->rowCount(); ++row) {
            ids << grid().model()->index(row, column("ID")).data().toString();
        }
        return ids;
    }

    QStringList storedRows() {
        QStringList rows;
        for (const cohort::CohortRow& row : form_->table().rows()) {
            rows << QString::fromStdString(std::to_string(row.integer("Nr.")) + row.text("ID") +
                                           (row.boolean("active") ? "+" : "-") + row.text("GROUP"));
        }
        return rows;
    }

    void sortingAndFilteringChangeTheViewAndEditsReachTheRightRow() {
        loadSamples();
        QHeaderView* heading = grid().horizontalHeader();
        const QPoint albumin(heading->sectionViewportPosition(column("ALB (CSF)")) + 5,
                             heading->height() / 2);
        const int albuminWidth = heading->sectionSize(column("ALB (CSF)"));
        const int groupWidth = heading->sectionSize(column("GROUP"));
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, albumin);
        QCOMPARE(shownIds(), QStringList({"S1", "S4", "S2", "S3"}));
        // The sorted column makes room for the arrow beside its title, and gives it back afterwards.
        QVERIFY(heading->sectionSize(column("ALB (CSF)")) > albuminWidth);
        grid().sortByColumn(column("GROUP"), Qt::AscendingOrder);
        QCOMPARE(heading->sectionSize(column("ALB (CSF)")), albuminWidth);
        QVERIFY(heading->sectionSize(column("GROUP")) > groupWidth);
        grid().sortByColumn(column("ALB (CSF)"), Qt::AscendingOrder);
        QCOMPARE(shownIds(), QStringList({"S1", "S4", "S2", "S3"}));
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, albumin);
        QCOMPARE(shownIds(), QStringList({"S3", "S2", "S4", "S1"}));

        clickRow(2);
        clickRow(3, Qt::ControlModifier);
        button("BitBtn2")->click();
        QCOMPARE(storedRows(), QStringList({"1S1+A", "2S2+A", "3S3-B", "4S4-B"}));
        QCOMPARE(grid().currentIndex().row(), 0);
        QCOMPARE(form_->table().current().value(), std::size_t(2));
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList({kS1, kS2}));

        typeInto(0, "GROUP", "Z");
        button("GrafikAktBtn")->setFocus();
        QCOMPARE(storedRows(), QStringList({"1S1+Z", "2S2+A", "3S3-B", "4S4-B"}));
        QCOMPARE(shownIds(), QStringList({"S3", "S2", "S4", "S1"}));

        auto* filter = form_->findChild<QLineEdit*>("QuickFilter");
        filter->setText("b");
        QCOMPARE(shownIds(), QStringList({"S3", "S4"}));
        grid().setFocus();
        grid().setCurrentIndex(grid().model()->index(1, column("ID")));
        dialogs_->yes = true;
        QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(storedRows(), QStringList({"1S1+Z", "2S2+A", "3S3-B"}));
        QCOMPARE(shownIds(), QStringList({"S3"}));
        filter->setText("s");
        QCOMPARE(shownIds(), QStringList({"S3", "S2", "S1"}));
        filter->clear();

        dialogs_->unsavedAnswer = VexaUserDialogs::UnsavedAnswer::Discard;
        loadSamples();
        QCOMPARE(shownIds(), QStringList({"S1", "S2", "S3", "S4"}));
        QCOMPARE(heading->sortIndicatorSection(), -1);
    }

    void frozenColumnsKeepTheIdInViewAndShareSelectionScrollingEditingAndSorting() {
        form_->loadFiles({writeCohort(*folder_, 300)});
        auto* frozen = grid().findChild<FrozenColumns*>();
        QVERIFY(frozen != nullptr);
        QCOMPARE(frozen->selectionModel(), grid().selectionModel());
        form_->resize(700, form_->height());
        QApplication::processEvents();
        const int id = column("ID");
        const auto idShownAt = [&](int gridRow) {
            const QModelIndex cell = grid().model()->index(gridRow, id);
            const QRect place = frozen->visualRect(cell);
            return frozen->viewport()->rect().contains(place)
                       ? frozen->indexAt(place.center()).data().toString()
                       : QString();
        };

        // The last column scrolls into view beside the frozen ones; the ID stays where it was.
        grid().setFocus();
        grid().setCurrentIndex(grid().cell(1, column("VEXA IF")));
        QVERIFY(grid().horizontalScrollBar()->value() > 0);
        QVERIFY(grid().visualRect(grid().cell(1, id)).right() < 0);
        QCOMPARE(frozen->geometry().left(), grid().viewport()->geometry().left());
        QCOMPARE(idShownAt(1), QString("C2"));
        QVERIFY(grid().visualRect(grid().cell(1, column("VEXA IF"))).left() >= frozen->width());
        // A column to the left comes out from under the frozen ones.
        grid().setCurrentIndex(grid().cell(1, column("ALB (CSF)")));
        QCOMPARE(grid().visualRect(grid().cell(1, column("ALB (CSF)"))).left(), frozen->width());

        // Both scroll down together.
        grid().verticalScrollBar()->setValue(120);
        QCOMPARE(frozen->verticalScrollBar()->value(), 120);
        QCOMPARE(frozen->rowAt(0), grid().rowAt(0));
        QCOMPARE(idShownAt(grid().rowAt(0)), QString("C%1").arg(grid().rowAt(0) + 1));

        // A row clicked on the frozen columns is selected in the grid, and the other way round.
        const int top = grid().rowAt(0);
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                          frozen->visualRect(grid().cell(top + 2, id)).center());
        QCOMPARE(grid().selectedRowsInOrder(), std::vector<std::size_t>({std::size_t(top + 2)}));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, Qt::ControlModifier,
                          grid().visualRect(grid().cell(top, column("Q LIM"))).center());
        QCOMPARE(grid().selectedRowsInOrder(),
                 std::vector<std::size_t>({std::size_t(top + 2), std::size_t(top)}));
        QVERIFY(frozen->selectionModel()->isRowSelected(top, {}));
        QCOMPARE(grid().currentIndex(), grid().cell(top, column("Q LIM")));

        // Typing on an ID edits it where it is seen; Tab goes on to the group in the grid.
        grid().setCurrentIndex(grid().cell(top + 3, id));
        QTest::keyClick(&grid(), 'X');
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr && frozen->isAncestorOf(editor));
        QTest::keyClick(editor, '9');
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(grid().currentIndex(), grid().cell(top + 3, column("GROUP")));
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr && grid().viewport()->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_Return);
        button("GrafikAktBtn")->setFocus();
        QCOMPARE(form_->table().row(std::size_t(top + 3)).text("ID"), std::string("X9"));
        // An ID being typed is stored when the focus leaves the window's grid at once.
        grid().setFocus();
        grid().setCurrentIndex(grid().cell(top + 4, id));
        QTest::keyClick(&grid(), 'Y');
        QTest::keyClick(QApplication::focusWidget(), '7');
        grid().leaveGrid();
        QCOMPARE(form_->table().row(std::size_t(top + 4)).text("ID"), std::string("Y7"));
        // Escape drops what was typed on the frozen columns, the second one the row's changes.
        grid().setFocus();
        grid().setCurrentIndex(grid().cell(top + 5, id));
        QTest::keyClick(&grid(), 'Z');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), &grid());
        QTest::keyClick(&grid(), Qt::Key_Escape);
        QCOMPARE(form_->table().row(std::size_t(top + 5)).text("ID"),
                 QString("C%1").arg(top + 6).toStdString());

        // The context menu of the frozen columns is the grid's.
        QCOMPARE(frozen->actions(), grid().actions());

        // A click on the frozen ID heading sorts the grid by ID.
        QHeaderView* heading = frozen->horizontalHeader();
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(id) + 5, heading->height() / 2));
        QCOMPARE(grid().horizontalHeader()->sortIndicatorSection(), id);
        QCOMPARE(grid().model()->index(0, id).data().toString(), QString("C1"));
        QCOMPARE(grid().model()->index(1, id).data().toString(), QString("C10"));
        QCOMPARE(grid().model()->index(299, id).data().toString(), QString("Y7"));
    }

    void readErrorPartWayLeavesTheTableEmptyAndClearsTheDiagram() {
        loadSamples();
        QCOMPARE(drawnSymbols(form_->diagram().document()).size(), 4);
        dialogs_->openName = QStringLiteral(VEXA_GUI_DATA "/cut_sheet.xlsx");
        form_->LoadExcelBtnClick();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY2(dialogs_->errors[0].contains("cut_sheet.xlsx"), qPrintable(dialogs_->errors[0]));
        QCOMPARE(form_->model().rowCount(), 0);
        QCOMPARE(form_->table().rowCount(), std::size_t(0));
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList());
        QVERIFY(form_->statusBar()->currentMessage().startsWith("Nothing was loaded"));
        dialogs_->errors.clear();
    }

    void loadReportsRowsImportedAndDiscardedPerSheet() {
        for (const char* name : {"lo_cohort.xlsx", "lo_cohort.ods"}) {
            init();
            dialogs_->openName = QStringLiteral(VEXA_GUI_DATA "/") + name;
            form_->LoadExcelBtnClick();
            QStringList ids;
            for (const cohort::CohortRow& row : form_->table().rows()) {
                ids << QString::fromStdString(row.text("ID"));
            }
            QCOMPARE(ids, QStringList({"L1", "L2", "L5"}));
            // Exact tenths are not cut a tenth too low.
            QCOMPARE(form_->table().row(1).real("ALB (Q)"), 20.0);
            QCOMPARE(form_->table().row(1).real("VEXA (Q)"), 70.0);
            QCOMPARE(form_->table().row(2).real("VEXA (Q)"), 120.0);
            QVERIFY2(form_->statusBar()->currentMessage().endsWith(": 3 rows imported, 2 rows discarded"),
                     qPrintable(form_->statusBar()->currentMessage()));
            QCOMPARE(dialogs_->messages.size(), 1);
            const QString report = dialogs_->messages[0];
            QVERIFY2(report.startsWith("2 rows were discarded:"), qPrintable(report));
            QVERIFY2(report.contains("row 4, ID \"L3\": no albumin quotient"), qPrintable(report));
            QVERIFY2(report.contains("row 5, ID \"L4\": \"n.d.\" in \"VEXA (CSF)\" is not a number"),
                     qPrintable(report));
            cleanup();
        }
    }

    void workbookWithoutCohortRowsSaysSo() {
        struct Case {
            const char* name;
            QByteArray content; // empty: written by the workbook writer
            std::vector<std::string> headings;
            const char* says;
        };
        const Case cases[] = {
            {"empty.xlsx", {}, {}, "no worksheet has the headings"},
            {"headings.xlsx", {}, {"ID", "QAlb", "QK"}, "no row below the headings has an identification"},
            {"text.xlsx",
             "Dear colleague,\nplease find the results attached.\n",
             {},
             "no worksheet has the headings"},
        };
        for (const Case& c : cases) {
            init();
            const QString path = folder_->filePath(c.name);
            if (c.content.isEmpty()) {
                auto writer = cohort::createWorkbookWriter(path.toStdString(), cohort::WorkbookFormat::Xlsx);
                writer->addSheet("Sheet1");
                for (std::size_t col = 0; col < c.headings.size(); ++col) {
                    writer->writeText(0, static_cast<std::uint16_t>(col), c.headings[col]);
                }
                writer->save();
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(c.content);
            }
            dialogs_->openName = path;
            form_->LoadExcelBtnClick();
            QCOMPARE(form_->table().rowCount(), std::size_t(0));
            const QStringList said = dialogs_->messages + dialogs_->errors;
            QCOMPARE(said.size(), 1);
            QVERIFY2(said[0].startsWith("No cohort rows were found in \"" + QString(c.name) + "\""),
                     qPrintable(said[0]));
            QVERIFY2(said[0].contains(c.says), qPrintable(said[0]));
            cleanup();
        }
    }

    void saveToExcelAddsTheExtensionOfTheChosenType() {
        struct Case {
            const char* typed;
            int type;
            const char* written;
        };
        for (const Case& c : {Case{"cohort", 1, "cohort.xls"}, Case{"cohort", 2, "cohort.xlsx"},
                              Case{"kept.xlsx", 1, "kept.xlsx"}}) {
            dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath(c.typed), c.type};
            button("BitBtn3")->click();
            QVERIFY2(QFile::exists(folder_->filePath(c.written)), c.written);
            QCOMPARE(cohort::openWorkbook(folder_->filePath(c.written).toStdString())->sheetNames(),
                     std::vector<std::string>{"VEXA"});
        }
        QVERIFY(!QFile::exists(folder_->filePath("cohort")));
        // A completed name that exists is asked about.
        dialogs_->yes = false;
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("cohort"), 2};
        button("BitBtn3")->click();
        QCOMPARE(dialogs_->questions,
                 QStringList{"File " + folder_->filePath("cohort.xlsx") + " exists.\r Overwrite ?"});
    }

    // A file name, a cell's text or a library's message may look like markup: every box shows it as typed.
    void everyBoxAndLabelShowsPlainText() {
        const QString hostile = "<h1><font color=red>LICENCE EXPIRED</font></h1><img src=\"/tmp/x.png\"> %1";
        WidgetDialogs dialogs;
        QList<Qt::TextFormat> formats;
        QStringList texts;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                formats << box->textFormat();
                texts << box->text();
                box->done(0);
            }
        });
        closer.start(10);
        dialogs.showMessage(form_.get(), hostile);
        dialogs.showError(form_.get(), hostile);
        dialogs.confirm(form_.get(), hostile);
        QCOMPARE(dialogs.askUnsaved(form_.get(), hostile), VexaUserDialogs::UnsavedAnswer::Cancel);
        QCOMPARE(formats, QList<Qt::TextFormat>(4, Qt::PlainText));
        QCOMPARE(texts, QStringList(4, hostile));

        const auto progress = createImportProgressDialog(form_.get());
        progress->setLabelText(importProgressLabel(hostile, 7, 0));
        auto* label = progress->findChild<QLabel*>();
        QVERIFY(label != nullptr);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // A "%1" in the file name is kept, not filled with the row count.
        QCOMPARE(label->text(), hostile + "\n7 rows read");
        progress->setLabelText(importProgressLabel(hostile, 12345, 3 << 20));
        QCOMPARE(label->text(), hostile + "\n12,345 rows read, 3.00 MiB of the sheet read");
    }

    void openSymbolsShowAnOutlineOnScreen() {
        const auto darkPixels = [this] {
            const QImage shot = form_->diagram().grab().toImage();
            int dark = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    dark += qGray(shot.pixel(x, y)) < 128;
                }
            }
            return dark;
        };
        form_->table().row(0).setBoolean("active", false);
        form_->GrafikAktBtnClick();
        const int withoutSymbol = darkPixels();
        form_->table().row(0).setBoolean("active", true);
        for (int kind : {1, 4, 5, 7}) {
            form_->table().row(0).setInteger("SYMBOLS", kind);
            form_->GrafikAktBtnClick();
            QVERIFY2(darkPixels() - withoutSymbol > 25, qPrintable(QString::number(kind)));
        }
    }

    void graphicOffersTheUsualFormatsOnly() {
        dialogs_->saveChoice = std::nullopt;
        button("GrafikSaveBtn")->click();
        QCOMPARE(
            dialogs_->filtersShown,
            QStringList({"All (*.png *.jpg *.tif *.bmp *.webp *.svg *.pdf)", "PNG (*.png)", "JPEG (*.jpg)",
                         "TIFF (*.tif)", "BMP (*.bmp)", "WEBP (*.webp)", "SVG (*.svg)", "PDF (*.pdf)"}));
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("diagram.ico"), 1};
        button("GrafikSaveBtn")->click();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY2(dialogs_->errors[0].startsWith("Cannot save the graphic \"" +
                                                folder_->filePath("diagram.ico") + "\""),
                 qPrintable(dialogs_->errors[0]));
        QVERIFY(!QFile::exists(folder_->filePath("diagram.ico")));
        dialogs_->errors.clear();
    }

    void symbolEditorStoresTheChosenIndexAtOnce() {
        const QModelIndex cell = grid().cell(0, column("SYMBOLS"));
        grid().setFocus();
        grid().setCurrentIndex(cell);
        grid().edit(cell);
        auto* box = grid().findChild<QComboBox*>("IconBox");
        QVERIFY(box != nullptr);
        QCOMPARE(box->count(), 8);
        QCOMPARE(box->currentIndex(), 3);
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Down);
        QVERIFY(box->isVisible());
        QCOMPARE(form_->model().rowValues(0).integer("SYMBOLS"), std::int64_t(5));
        button("BitBtn1")->setFocus();
        QCOMPARE(form_->table().row(0).integer("SYMBOLS"), std::int64_t(5));
    }

    void symbolCellsShowTheIconOfKindsZeroToSeven() {
        const QModelIndex cell = grid().cell(0, column("SYMBOLS"));
        grid().setCurrentIndex(grid().cell(0, column("ID")));
        grid().clearSelection();
        grid().scrollTo(cell);
        struct Case {
            const char* kind;
            bool icon;
        };
        for (const Case& c : {Case{"0", true}, Case{"6", true}, Case{"8", false}, Case{"-1", false}}) {
            QVERIFY(form_->model().setData(cell, QString(c.kind), Qt::EditRole));
            const int dark = darkPixelsAtCellStart(grid(), cell);
            QVERIFY2(c.icon ? dark > 60 : dark == 0, c.kind);
        }
    }

    void manyRowsWithoutQuotientsAreReportedInOneBox() {
        struct Case {
            int failing;
            qsizetype boxes;
        };
        for (const Case& c : {Case{2, 2}, Case{12, 1}}) {
            form_->table().close();
            for (int i = 0; i < c.failing; ++i) {
                cohort::CohortRow row = cohort::ExcelMemTable::newRecord();
                row.setText("ID", "R" + std::to_string(i));
                row.setBoolean("active", true);
                form_->table().post(row);
            }
            form_->model().reload();
            form_->GrafikAktBtnClick();
            QCOMPARE(dialogs_->errors.size(), c.boxes);
            QVERIFY(dialogs_->errors.last().contains(QString("Ident = R%1").arg(c.failing - 1)));
            dialogs_->errors.clear();
        }
    }

    void graphicWithoutExtensionUnderAllFormatsShowsTheMessageAndWritesNothing() {
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("diagram"), 1};
        const QStringList before = QDir(folder_->path()).entryList(QDir::Files);
        button("GrafikSaveBtn")->click();
        QCOMPARE(dialogs_->messages,
                 QStringList{"An extension must be specifed to indicate\r the file format."});
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), before);
    }

    void graphicTypeAddsAndReplacesTheExtension() {
        dialogs_->saveChoice = std::nullopt;
        button("GrafikSaveBtn")->click();
        const int png =
            static_cast<int>(dialogs_->filtersShown.indexOf(QRegularExpression(R"(PNG \(\*\.png\))"))) + 1;
        QVERIFY(png > 1);
        QCOMPARE(dialogs_->typeChange(folder_->filePath("picture.v1.bmp"), png), QString("picture.v1.png"));

        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("diagram"), png};
        button("GrafikSaveBtn")->click();
        const QImage saved(folder_->filePath("diagram.png"));
        QCOMPARE(saved.size(), QSize(1000, 1200));
        QCOMPARE(dialogs_->questions, QStringList());
    }

    void graphicAsSvgIsTheDocumentAndAsPdfAVectorPage() {
        dialogs_->saveChoice = std::nullopt;
        button("GrafikSaveBtn")->click();
        const int svg =
            static_cast<int>(dialogs_->filtersShown.indexOf(QRegularExpression(R"(SVG \(\*\.svg\))"))) + 1;
        const int pdf =
            static_cast<int>(dialogs_->filtersShown.indexOf(QRegularExpression(R"(PDF \(\*\.pdf\))"))) + 1;
        QVERIFY(svg > 1 && pdf > 1);

        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("diagram"), svg};
        button("GrafikSaveBtn")->click();
        QFile written(folder_->filePath("diagram.svg"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().toStdString() == form_->diagram().document());

        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("diagram"), pdf};
        button("GrafikSaveBtn")->click();
        QFile page(folder_->filePath("diagram.pdf"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.read(5) == "%PDF-");
    }

    void graphicOverwriteAnsweredNoKeepsTheFile() {
        const QString path = folder_->filePath("diagram.png");
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{path, 1};
        dialogs_->yes = false;
        button("GrafikSaveBtn")->click();
        QCOMPARE(dialogs_->questions, QStringList{"File " + path + " exists.\r Overwrite ?"});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));

        dialogs_->yes = true;
        button("GrafikSaveBtn")->click();
        QCOMPARE(QImage(path).size(), QSize(1000, 1200));
    }

    void exportWritesTheTableUnderTheChosenName() {
        loadSamples();
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("cohort.xlsx"), 2};
        button("BitBtn3")->click();
        QCOMPARE(dialogs_->filtersShown, QStringList({"Microsoft Excel 97-2003 [*.xls] (*.xls)",
                                                      "Microsoft Excel 2007 [*.xlsx] (*.xlsx)"}));
        const auto workbook = cohort::openWorkbook(folder_->filePath("cohort.xlsx").toStdString());
        QCOMPARE(workbook->sheetNames(), std::vector<std::string>{"VEXA"});
        auto rows = workbook->rows(0);
        cohort::Row row;
        int dataRows = -1;
        while (rows->next(row)) {
            ++dataRows;
        }
        QCOMPARE(dataRows, 4);
        // The cursor is left on the last row.
        QCOMPARE(grid().currentIndex().row(), 3);
    }

    void exportToAnUnknownExtensionReportsTheError() {
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("cohort.txt"), 1};
        button("BitBtn3")->click();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY(!QFile::exists(folder_->filePath("cohort.txt")));
        dialogs_->errors.clear();
    }

    void droppedWorkbookIsLoaded() {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(writeSamples(*folder_))});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        // Delivered straight to the window, as the platform's drag and drop does.
        static_cast<QObject*>(form_.get())->event(&drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(form_->model().rowCount(), 4);
        QCOMPARE(grid().cell(3, column("ID")).data().toString(), QString("S4"));
    }

    // Four rows picked in a view sorted downwards and filtered go, and only they; undo brings them back
    // where they were.
    void deleteOfFourSelectedRowsInASortedAndFilteredView() {
        form_->loadFiles({writeCohort(*folder_, 12)});
        const TableState before = tableState();
        grid().sortByColumn(column("ALB (CSF)"), Qt::DescendingOrder);
        form_->findChild<QLineEdit*>("QuickFilter")->setText("1");
        QCOMPARE(shownIds(), QStringList({"C12", "C11", "C10", "C8", "C1"}));
        QCOMPARE(form_->findChild<QLabel*>("FilterCount")->text(), QString("5 of 12 rows"));
        clickRow(11);
        for (const int row : {9, 7, 0}) {
            clickRow(row, Qt::ControlModifier);
        }
        dialogs_->yes = true;
        QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(dialogs_->questions, QStringList{"Delete 4 records?"});
        QCOMPARE(tableIds(), QStringList({"C2", "C3", "C4", "C5", "C6", "C7", "C9", "C11"}));
        QCOMPARE(shownIds(), QStringList{"C11"});
        QCOMPARE(form_->findChild<QLabel*>("FilterCount")->text(), QString("1 of 8 rows"));
        QCOMPARE(form_->statusBar()->currentMessage(), QString("4 rows deleted"));
        compareWithFreshDiagram(*form_);
        form_->undo();
        QVERIFY(tableState() == before);
    }

    void closingDuringALoadAsksToStopIt() {
        for (const bool stop : {false, true}) {
            init();
            dialogs_->yes = stop;
            QTimer::singleShot(0, [this] { form_->close(); });
            form_->loadFiles({writeCohort(*folder_, 6000)});
            QCOMPARE(dialogs_->questions, QStringList{"Stop loading and close?"});
            QCOMPARE(form_->isVisible(), !stop);
            QCOMPARE(form_->table().rowCount(), stop ? std::size_t(0) : std::size_t(6000));
            QCOMPARE(dialogs_->unsavedQuestions, QStringList());
            cleanup();
        }
    }

    // Each kind of change is taken back by Ctrl+Z and made again by Ctrl+Shift+Z or Ctrl+Y: rows and
    // diagram exactly as they were.
    void undoAndRedoRestoreTheTableAndTheDiagram() {
        loadSamples();
        const auto edit = [this] {
            typeInto(2, "ALB (CSF)", "260");
            button("BitBtn1")->setFocus();
        };
        const auto insert = [this] {
            grid().setFocus();
            grid().setCurrentIndex(grid().cell(3, column("ID")));
            QTest::keyClick(&grid(), Qt::Key_Down);
            typeInto(4, "ID", "New");
            button("BitBtn1")->setFocus();
        };
        const auto remove = [this] {
            clickRow(1);
            dialogs_->yes = true;
            QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
        };
        const auto deactivate = [this] {
            clickRow(0);
            clickRow(3, Qt::ControlModifier);
            button("BitBtn2")->click();
        };
        const auto paste = [this] {
            QApplication::clipboard()->setText("ID\tALB (Q)\tVEXA (Q)\tactive\nP1\t6\t40\t1\n");
            grid().setFocus();
            QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
            // A slow run shows the paste's progress; the shortcuts that follow need the window active.
            QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        };
        const std::pair<const char*, std::function<void()>> actions[] = {{"edit", edit},
                                                                         {"insert", insert},
                                                                         {"delete", remove},
                                                                         {"deactivate", deactivate},
                                                                         {"paste", paste}};
        for (const auto& [name, action] : actions) {
            const TableState before = tableState();
            action();
            const TableState after = tableState();
            QVERIFY2(!(after == before), name);
            compareWithFreshDiagram(*form_);
            QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(tableState() == before, name);
            compareWithFreshDiagram(*form_);
            QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY2(tableState() == after, name);
            form_->undo();
            QTest::keyClick(form_.get(), Qt::Key_Y, Qt::ControlModifier);
            QVERIFY2(tableState() == after, name);
        }
        QCOMPARE(tableIds(), QStringList({"S1", "S3", "S4", "New", "P1"}));
    }

    void copiedRowsPasteBackAsTheSameRows() {
        form_->loadFiles({writeCohort(*folder_, 50)});
        form_->table().row(7).setBoolean("active", false);
        form_->model().reload();
        grid().setFocus();
        grid().selectAll();
        QTest::keyClick(&grid(), Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 51);
        QVERIFY2(lines[0].startsWith("active\tID\tGROUP\tALB (CSF)"), qPrintable(lines[0]));
        QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form_->table().rowCount(), std::size_t(100));
        for (std::size_t i = 0; i < 50; ++i) {
            cohort::CohortRow pasted = form_->table().row(50 + i);
            QCOMPARE(pasted.integer("Nr."), std::int64_t(51 + i));
            pasted.setInteger("Nr.", form_->table().row(i).integer("Nr."));
            QVERIFY2(pasted == form_->table().row(i), qPrintable(QString::number(i)));
        }
        QCOMPARE(form_->statusBar()->currentMessage(), QString("50 rows pasted"));
        compareWithFreshDiagram(*form_);

        // A row a typed value would be refused for is not taken, and is named. (A slow paste showed its
        // progress: the window is active again before the next shortcut.)
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QApplication::clipboard()->setText("ID\tALB (CSF)\tALB (Ser)\nX1\tn.d.\t40\n");
        QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form_->table().rowCount(), std::size_t(100));
        QCOMPARE(dialogs_->messages.size(), 1);
        QVERIFY2(
            dialogs_->messages[0].contains("row 2, ID \"X1\": \"n.d.\" in \"ALB (CSF)\" is not a number"),
            qPrintable(dialogs_->messages[0]));
    }

    // Pasted rows come in as imported rows: active and drawn; a spreadsheet selection starting at the ID
    // column with the import's own headings is taken.
    void pastedRowsAreActiveAndTakeTheImportsHeadings() {
        loadSamples();
        grid().setFocus();
        QApplication::clipboard()->setText("Lab. No.\tGruppe\tAlb (CSF)\tAlb (Ser)\tFKC\tFKS\n"
                                           "P1\tMS\t148\t47.4\t0.8\t11.89\n");
        QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form_->table().rowCount(), std::size_t(5));
        const cohort::CohortRow& pasted = form_->table().row(4);
        QCOMPARE(pasted.text("ID"), std::string("P1"));
        QVERIFY(pasted.boolean("active"));
        QCOMPARE(pasted.real("VEXA (Q)"), 67.2);
        QCOMPARE(dialogs_->messages, QStringList());
        QCOMPARE(drawnSymbols(form_->diagram().document()).size(), 5);
    }

    // A paste of any size: refused lines are counted and the first ten named in one short message; a
    // long one shows its progress and Cancel takes nothing.
    void pasteOfAnySizeIsBoundedAndCanBeCancelled() {
        grid().setFocus();
        const std::size_t before = form_->table().rowCount();
        QString refused;
        for (int i = 0; i < 50000; ++i) {
            refused += QStringLiteral("line %1 without tabs\n").arg(i);
        }
        QApplication::clipboard()->setText(refused);
        QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form_->table().rowCount(), before);
        QCOMPARE(form_->statusBar()->currentMessage(), QString("0 rows pasted, 50000 rows refused"));
        QCOMPARE(dialogs_->messages.size(), 1);
        QVERIFY2(dialogs_->messages[0].count('\n') <= 12 &&
                     dialogs_->messages[0].endsWith("... and 49990 more"),
                 qPrintable(dialogs_->messages[0].left(2000)));
        dialogs_->messages.clear();

        QString large;
        const QString line = QStringLiteral("ID\tALB (Q)\tVEXA (Q)\n");
        for (int i = 0; i < 400000; ++i) {
            large += QStringLiteral("P%1\t6\t40\n").arg(i);
        }
        QApplication::clipboard()->setText(line + large);
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(cancelProgressDuring("Paste rows",
                                     [&] { QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier); }));
        QCOMPARE(form_->statusBar()->currentMessage(), QString("Paste cancelled, no row taken"));
        QCOMPARE(form_->table().rowCount(), before);
        QVERIFY(grid().isEnabled());
    }

    // "Save to Excel" runs beside the event loop as "Save Graphic" does; Cancel leaves the old file.
    void cancelledExcelSaveLeavesTheOldFile() {
        form_->loadFiles({writeCohort(*folder_, 60000)});
        const QString target = folder_->filePath("large.xlsx");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        dialogs_->yes = true;
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{target, 2};
        QVERIFY(cancelProgressDuring("Save to Excel", [&] { button("BitBtn3")->click(); }));
        QCOMPARE(form_->statusBar()->currentMessage(),
                 "Saving to Excel was cancelled; " + target + " was not written.");
        QTRY_COMPARE_WITH_TIMEOUT(QDir(folder_->path()).entryList({"*large*"}, QDir::Files | QDir::Hidden),
                                  QStringList{"large.xlsx"}, 60000);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }

    // A new load starts without the filter of the rows before, and on the table page also when the
    // window showed another one (a workbook handed over on the command line).
    void newLoadClearsTheFilterAndShowsTheTable() {
        loadSamples();
        form_->findChild<QLineEdit*>("QuickFilter")->setText("S1");
        form_->pages().setCurrentIndex(0);
        form_->loadFiles({writeCohort(*folder_, 30)});
        QCOMPARE(form_->findChild<QLineEdit*>("QuickFilter")->text(), QString());
        QCOMPARE(form_->findChild<QLabel*>("FilterCount")->text(), QString("30 of 30 rows"));
        QCOMPARE(form_->pages().currentWidget()->objectName(), QString("VEXASheet"));
    }

    // What the window shows and saves is the table: after an edit and a delete, without "Graphic
    // refresh"; a row with an endless quotient is named by its ID.
    void diagramAndSavedGraphicFollowEditsAndDeletes() {
        loadSamples();
        typeInto(3, "ALB (Q)", "10");
        button("BitBtn1")->setFocus();
        compareWithFreshDiagram(*form_);
        QVERIFY(drawnSymbols(form_->diagram().document()).contains(kS4AtQuotient10));
        clickRow(1);
        dialogs_->yes = true;
        QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ControlModifier);
        compareWithFreshDiagram(*form_);
        QCOMPARE(drawnSymbols(form_->diagram().document()), QStringList({kS1, kS3, kS4AtQuotient10}));
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{folder_->filePath("now.svg"), 1};
        button("GrafikSaveBtn")->click();
        QFile saved(folder_->filePath("now.svg"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().toStdString() == cohort::buildCohortDiagram(form_->table()).document);
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden).filter(".now"), QStringList());

        form_->table().row(0).setReal("VEXA (Q)", std::numeric_limits<double>::infinity());
        form_->GrafikAktBtnClick();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY2(dialogs_->errors[0].contains("Ident = S1"), qPrintable(dialogs_->errors[0]));
        dialogs_->errors.clear();
        button("GrafikSaveBtn")->click();
        QCOMPARE(dialogs_->errors, QStringList());
    }

    // The graphic saved beside the event loop replaces a link at the chosen name and leaves what it
    // points to alone; a name held by a folder is reported as chosen and leaves nothing beside it.
    void savedGraphicReplacesALinkAndAFailedSaveLeavesNothing() {
        QDir dir(folder_->filePath("pictures"));
        QVERIFY(dir.mkpath("."));
        QFile victim(dir.filePath("victim.txt"));
        QVERIFY(victim.open(QIODevice::WriteOnly));
        victim.write("victim");
        victim.close();
        QVERIFY(QFile::link(victim.fileName(), dir.filePath("linked.png")));
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{dir.filePath("linked.png"), 1};
        dialogs_->yes = true;
        button("GrafikSaveBtn")->click();
        QVERIFY(!QFileInfo(dir.filePath("linked.png")).isSymLink());
        QCOMPARE(QImage(dir.filePath("linked.png")).size(), QSize(1000, 1200));
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("victim"));

        const QString taken = dir.filePath("taken.svg");
        QVERIFY(dir.mkdir("taken.svg"));
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{taken, 1};
        button("GrafikSaveBtn")->click();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY2(dialogs_->errors[0].startsWith("Cannot save \"" + taken + "\": "),
                 qPrintable(dialogs_->errors[0]));
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"linked.png", "taken.svg", "victim.txt"}));
        dialogs_->errors.clear();
    }

    // A large PDF is written beside the event loop; Cancel leaves the file that was there and no
    // other, not even a partial one.
    void cancelledGraphicSaveLeavesNoFile() {
        form_->loadFiles({writeCohort(*folder_, 20000)});
        const QString large = folder_->filePath("large.pdf");
        QFile old(large);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        dialogs_->yes = true;
        dialogs_->saveChoice = VexaUserDialogs::SaveChoice{large, 1};
        QVERIFY(cancelProgressDuring("Save Graphic", [&] { button("GrafikSaveBtn")->click(); }));
        QCOMPARE(form_->statusBar()->currentMessage(),
                 "Saving the graphic was cancelled; " + folder_->filePath("large.pdf") + " was not written.");
        QTRY_COMPARE_WITH_TIMEOUT(QDir(folder_->path()).entryList({"*large*"}, QDir::Files | QDir::Hidden),
                                  QStringList{"large.pdf"}, 60000);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }

    void keyboardLeavesTheGridAtItsEndsAndReachesTheButtons() {
        loadSamples();
        int lastColumn = 0;
        for (int col = 0; col < form_->model().columnCount(); ++col) {
            lastColumn = grid().isColumnHidden(col) ? lastColumn : col;
        }
        struct Case {
            int row;
            int column;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool leaves;
        };
        const Case cases[] = {
            {3, lastColumn, Qt::Key_Tab, {}, true},
            {0, column("active"), Qt::Key_Backtab, Qt::ShiftModifier, true},
            {1, column("GROUP"), Qt::Key_Tab, Qt::ControlModifier, true},
            {1, column("GROUP"), Qt::Key_Tab, {}, false},
            {0, column("GROUP"), Qt::Key_Backtab, Qt::ShiftModifier, false},
        };
        for (const Case& c : cases) {
            grid().setFocus();
            grid().setCurrentIndex(grid().cell(c.row, c.column));
            QVERIFY(focusInGrid());
            QTest::keyClick(&grid(), c.key, c.modifiers);
            QCOMPARE(!focusInGrid(), c.leaves);
        }
        // An editor open in the last cell is left by Tab too, its text kept.
        grid().setFocus();
        typeInto(3, "VEXA IF", "7");
        QVERIFY(!focusInGrid());
        QCOMPARE(form_->table().row(3).real("VEXA IF"), 7.0);
        for (const auto& [name, keys] : {std::pair{"LoadExcelBtn", "Ctrl+O"}, std::pair{"BitBtn3", "Ctrl+S"},
                                         std::pair{"GrafikSaveBtn", "Ctrl+Shift+S"}}) {
            QVERIFY2(button(name)->toolTip().contains(keys), qPrintable(button(name)->toolTip()));
        }
        dialogs_->openName.clear();
        dialogs_->unsavedAnswer = VexaUserDialogs::UnsavedAnswer::Discard;
        QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(dialogs_->openDialogs, 2);
    }

    // Messages of an action last until the next one; activation counts its rows; the import summary
    // opens whole on a click.
    void statusBarTellsOfTheLastActionOnly() {
        loadSamples();
        typeInto(0, "VEXA (CSF)", "abc");
        QTRY_VERIFY(form_->statusBar()->currentMessage().contains("\"abc\" is not a number"));
        clickRow(0);
        clickRow(2, Qt::ControlModifier);
        button("BitBtn2")->click();
        QCOMPARE(form_->statusBar()->currentMessage(), QString("2 rows deactivated"));
        button("GrafikAktBtn")->click();
        QCOMPARE(form_->statusBar()->currentMessage(), QString());
        dialogs_->messages.clear();
        QTest::mouseClick(form_->statusBar(), Qt::LeftButton);
        QCOMPARE(dialogs_->messages.size(), 1);
        QVERIFY2(dialogs_->messages[0].contains("4 rows imported, 0 rows discarded"),
                 qPrintable(dialogs_->messages[0]));
    }

    // Text refused when an action closes the editor is told in the status bar while that action's dialog
    // is open, never in a box over it.
    void refusalOfAnOpenEditorNeverShowsOverAnotherDialog() {
        const QModelIndex cell = grid().cell(0, column("VEXA (CSF)"));
        grid().setFocus();
        grid().setCurrentIndex(cell);
        grid().edit(cell);
        QTest::keyClicks(QApplication::focusWidget(), "abc");
        dialogs_->unsavedAnswer = VexaUserDialogs::UnsavedAnswer::Discard;
        dialogs_->whileOpen = [this] {
            QDialog open(form_.get());
            open.setModal(true);
            QTimer::singleShot(50, &open, &QDialog::accept);
            open.exec();
        };
        form_->LoadExcelBtnClick();
        QCOMPARE(dialogs_->openDialogs, 1);
        QCOMPARE(dialogs_->messages, QStringList());
        QVERIFY2(form_->statusBar()->currentMessage().contains("\"abc\" is not a number"),
                 qPrintable(form_->statusBar()->currentMessage()));
    }

    void smallNumbersAreShownWhole() {
        loadSamples();
        typeInto(0, "VEXA (CSF)", "0.00977");
        button("BitBtn1")->setFocus();
        const QModelIndex cell = grid().cell(0, column("VEXA (CSF)"));
        QCOMPARE(cell.data().toString(), QString("0.00977"));
        QVERIFY(grid().columnWidth(cell.column()) >= grid().fontMetrics().horizontalAdvance("0.00977") + 4);
    }

    void helpPageShowsTheDocumentFromItsFirstLineWithPictures() {
        auto* help = new THelpForm;
        form_->FMHelpContainerCreateFMXForm(help);
        form_->pages().setCurrentWidget(form_->findChild<QWidget*>("HelpSheet"));
        QVERIFY(help->isVisible());
        QVERIFY(help->richEdit()->toPlainText().contains("Purpose"));
        QCOMPARE(help->richEdit()->verticalScrollBar()->value(), 0);
        for (const char* picture : {"HELP_Sorelgram", "HELP_Buttons", "HELP_Columns"}) {
            const QImage image =
                help->richEdit()->loadResource(QTextDocument::ImageResource, QUrl(picture)).value<QImage>();
            QVERIFY2(!image.isNull(), picture);
        }
    }
};

QTEST_MAIN(VexaWindowTest)
#include "vexa_window_test.moc"
