// Reading workbook files into the cohort table while a progress dialog, shown once reading takes
// longer than a second, lets the person stop it. Rows read before stopping stay in the table.
#pragma once

#include "excel_mem_table.h"

#include <QStringList>

class QWidget;

// Imports every worksheet of each file in turn, appending to `table`. Answers false when the person
// stopped the import. Throws cohort::WorkbookError naming the file that cannot be read; rows of
// files and sheets read before stay.
bool importFiles(const QStringList& files, cohort::ExcelMemTable& table, QWidget* parent);
