// TMainForm, the main window of the cohort program: the pages "Info", "VEXA" and "Help", the grid
// of the cohort table beside its diagram, and the six buttons. Every rule lives in the cohort
// libraries; the window binds them to its controls and reports their errors.
#pragma once

#include "excel_mem_table.h"

#include <QMainWindow>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class CohortGrid;
class CohortModel;
class DiagramView;
class QTabWidget;
class THelpForm;
class UserDialogs;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Starts up as FormCreate does; the example workbooks go into `programFolder` (or, when it cannot
    // be written, into the user's data folder).
    TMainForm(UserDialogs& dialogs, std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The handlers of the buttons, the grid and the help page.
    void LoadExcelBtnClick();
    void GrafikAktBtnClick();
    void GrafikSaveBtnClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void JvDBGrid1Exit();
    void FMHelpContainerCreateFMXForm(THelpForm* form);
    // Writes the whole cohort table to `Filename`; its extension chooses XLS or XLSX. Answers whether
    // it was written (an error is shown).
    bool DoExport(const QString& Filename);
    // The name for the graphic's file-name box after the person picked file type `FilterIndex`.
    QString GraphicTypeChange(const QString& Filename, int FilterIndex) const;
    // Replaces the table by the rows of the files, as "load Excelfile " does after its dialog: asks
    // first when rows typed or changed would be lost. A file that cannot be read leaves the table empty.
    void loadFiles(const QStringList& files);

    cohort::ExcelMemTable& table() { return ExcelMemTable; }
    CohortModel& model() { return *model_; }
    CohortGrid& grid() { return *JvDBGrid1; }
    DiagramView& diagram() { return *web; }
    QTabWidget& pages() { return *pgc1; }

    // The texts of the graphic's save flow.
    static const QString kExtensionMessage;
    static QString overwriteQuestion(const QString& Filename);
    // The question before rows typed or changed and not saved would be lost.
    static const QString kUnsavedQuestion;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    QWidget* createVexaSheet();
    void openAtUsefulSize();
    void addButton(QWidget* panel, const char* name, const QString& caption, void (TMainForm::*handler)());
    void importTemplate();
    void writeExampleFiles();
    // Answers whether the table may be replaced or dropped: nothing unsaved, saved now, or discarded.
    bool mayDiscardUnsavedRows();
    // "Save to Excel": asks for the name, adds the extension of the chosen type when it has none, and
    // writes the table. Answers whether it was written.
    bool saveToExcel();
    void importAndShow(const QStringList& files);
    void finishLoad();
    void showInputRefused(int column, const QString& text);
    void rebuildDiagram();
    // Shows the rows `changed` and those stored in the grid since the diagram was last shown.
    void updateDiagram(std::vector<std::size_t> changed);
    void setSelectedActive(bool active);
    void reportRowErrors(const std::vector<std::string>& messages);
    // Runs an action; an error ends it and is shown in a message box, and the program goes on.
    // Answers whether the action ran to its end.
    bool guarded(const std::function<void()>& action);

    UserDialogs& dialogs_;
    std::filesystem::path programFolder_;
    cohort::ExcelMemTable ExcelMemTable;
    std::unique_ptr<CohortModel> model_;
    QString FFilename;
    QString LastExcelFilename;
    bool importing_ = false; // files are being read on the worker thread
    // Rows stored in the grid since the diagram was last shown, and whether rows were deleted since.
    std::vector<std::size_t> storedRows_;
    bool rowsDeleted_ = false;

    QTabWidget* pgc1 = nullptr;
    QWidget* InfoSheet = nullptr;
    QWidget* VEXASheet = nullptr;
    QWidget* HelpSheet = nullptr;
    CohortGrid* JvDBGrid1 = nullptr;
    DiagramView* web = nullptr;
};
