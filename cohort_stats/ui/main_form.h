// SPDX-License-Identifier: GPL-3.0-or-later
// TMainForm, the main window of the cohort program: the pages "Info", "VEXA" and "Help", the grid
// of the cohort table beside its diagram, and the six buttons. Every rule lives in the cohort
// libraries; the window binds them to its controls and reports their errors.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class CohortGrid;
class CohortModel;
class DiagramView;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class THelpForm;
class VexaUserDialogs;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Starts up as FormCreate does; the example workbooks go into `programFolder` (or, when it cannot
    // be written, into the user's data folder).
    TMainForm(VexaUserDialogs& dialogs, std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The handlers the buttons, the grid and the help page call; each runs the code named for its role.
    // "load Excelfile ": loadExcelFile().
    void LoadExcelBtnClick();
    // "Graphic refresh": refreshDiagram().
    void GrafikAktBtnClick();
    // "Save Graphic": saveGraphic().
    void GrafikSaveBtnClick();
    // "Activate selected" and "Deactivate selected": setSelectedActive().
    void BitBtn1Click();
    void BitBtn2Click();
    // "Save to Excel": saveToExcel().
    void BitBtn3Click();
    // The focus left the grid: CohortGrid::leaveGrid() stores the row being edited.
    void JvDBGrid1Exit();
    // The help form was created: showHelpForm().
    void FMHelpContainerCreateFMXForm(THelpForm* form);
    // Writes the whole cohort table to `Filename`; its extension chooses XLS or XLSX. Answers whether
    // it was written (an error is shown).
    bool DoExport(const QString& Filename);
    // The name for the graphic's file-name box after the person picked file type `FilterIndex`.
    QString GraphicTypeChange(const QString& Filename, int FilterIndex) const;
    // Replaces the table by the rows of the files, as "load Excelfile " does after its dialog: asks
    // first when rows typed or changed would be lost. A file that cannot be read leaves the table empty.
    void loadFiles(const QStringList& files);

    cohort::ExcelMemTable& table() { return table_; }
    CohortModel& model() { return *model_; }
    CohortGrid& grid() { return *grid_; }
    DiagramView& diagram() { return *diagramView_; }
    QTabWidget& pages() { return *pages_; }

    // The texts of the graphic's save flow.
    static const QString kExtensionMessage;
    static QString overwriteQuestion(const QString& Filename);
    // The question before rows typed or changed and not saved would be lost.
    static const QString kUnsavedQuestion;
    // The question when the window is closed while files are being read.
    static const QString kStopLoadingQuestion;

    // Ctrl+Z and Ctrl+Shift+Z (Ctrl+Y): the last step on the table taken back or made again, after
    // the row being edited is stored.
    void undo();
    void redo();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    QWidget* createCohortPage();
    void openAtUsefulSize();
    void addButton(QWidget* panel, const char* name, const QString& caption, void (TMainForm::*handler)(),
                   const QKeySequence& shortcut = {});
    // An action begins: the message of the one before leaves the status bar.
    void startAction();
    // Shows `text` in the status bar until the next action.
    void report(const QString& text);
    // The table's rows `rows` changed (or, with none, rows came or went): the diagram follows.
    void followTable(const std::vector<std::size_t>& rows);
    void showFilterCount();
    // Asks for a workbook (after asking about unsaved rows) and loads it.
    void loadExcelFile();
    // Answers whether the table may be replaced or dropped: nothing unsaved, saved now, or discarded.
    bool mayDiscardUnsavedRows();
    // "Save to Excel": asks for the name, adds the extension of the chosen type when it has none, and
    // writes the table. Answers whether it was written.
    bool saveToExcel();
    void importAndShow(const QStringList& files);
    void finishLoad();
    void showInputRefused(int column, const QString& text);
    // Stores the row being edited and draws the diagram of the whole table afresh.
    void refreshDiagram();
    void rebuildDiagram();
    // Shows the rows `changed` afresh (every row when rows came or went).
    void updateDiagram(const std::vector<std::size_t>& changed);
    // Sets "active" of the selected rows, in the order they were selected, and shows the change.
    void setSelectedActive(bool active);
    // Asks for the graphic's file name and type and saves the diagram.
    void saveGraphic();
    // Puts the help form onto the "Help" page and loads the help text.
    void showHelpForm(THelpForm* form);
    void reportRowErrors(const std::vector<std::string>& messages);
    // Runs an action; an error ends it and is shown in a message box, and the program goes on.
    // Answers whether the action ran to its end.
    bool guarded(const std::function<void()>& action);

    VexaUserDialogs& dialogs_;
    std::filesystem::path programFolder_;
    cohort::ExcelMemTable table_;
    std::unique_ptr<CohortModel> model_;
    bool importing_ = false;   // files are being read on the worker thread
    bool stopLoading_ = false; // the person closed the window while files were read
    QString importSummary_;    // the whole report of the last import, shown when the status bar is clicked

    // The controls; each keeps the object name it is found by (pgc1, JvDBGrid1, web, ...).
    QTabWidget* pages_ = nullptr;
    QWidget* infoPage_ = nullptr;
    QWidget* cohortPage_ = nullptr;
    QLineEdit* quickFilter_ = nullptr;
    QWidget* helpPage_ = nullptr;
    CohortGrid* grid_ = nullptr;
    DiagramView* diagramView_ = nullptr;
    QSplitter* gridAndDiagram_ = nullptr; // the border between grid and diagram
    QLabel* filterCount_ = nullptr;       // "n of m rows" beside the quick filter
};
