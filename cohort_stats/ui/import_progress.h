// Reading workbook files into the cohort table while a progress dialog, shown once reading takes
// longer than a second, lets the person stop it. Rows read before stopping stay in the table.
#pragma once

#include "excel_mem_table.h"
#include "import_report.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QProgressDialog;
class QWidget;

struct ImportOutcome {
    std::vector<cohort::LoadedFile> files; // per file read, its worksheets (named without folder)
    bool stopped = false;                  // the person stopped the import
};

// Imports every worksheet of each file in turn, appending to `table`. Throws cohort::WorkbookError
// naming the file that cannot be read; rows of files and sheets read before stay.
ImportOutcome importFiles(const QStringList& files, cohort::ExcelMemTable& table, QWidget* parent);

// The progress dialog's label: the file name (shown as plain text) and the rows read.
QString importProgressLabel(const QString& file, std::size_t rows);
std::unique_ptr<QProgressDialog> createImportProgressDialog(QWidget* parent);
