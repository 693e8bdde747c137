// SPDX-License-Identifier: GPL-3.0-or-later
// Reading workbook files into a cohort table of their own on a worker thread, while the window's
// event loop keeps running. Once reading takes longer than half a second a progress dialog names the
// file, the rows and bytes read and lets the person stop it; a stopped or failed import keeps nothing.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"
#include "cohort_stats/core/import_report.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QProgressDialog;
class QWidget;

struct ImportOutcome {
    enum class End { Completed, Stopped, Failed };
    End end = End::Completed;
    cohort::ExcelMemTable table;           // Completed: the rows of every file, in file order
    std::vector<cohort::LoadedFile> files; // Completed: per file, its worksheets (named without folder)
    QString failure;                       // Failed: the error, naming the file
};

// Imports every worksheet of each file in turn into a new table on a worker thread and returns when
// it is done; meanwhile events are processed. The worker touches no widget and no shared table.
// The progress dialog is a child of `parent` from the start (hidden for the first half second);
// pressing its Cancel, or `stopRequested` becoming true, stops the import, and nothing is kept even if
// the worker had just finished.
ImportOutcome importFiles(const QStringList& files, QWidget* parent, const bool* stopRequested = nullptr);

// The progress dialog's label: the file name (shown as plain text), the rows read and, where the
// format reads its sheets as it goes, the bytes of the sheet read (0: not known).
QString importProgressLabel(const QString& file, std::size_t rows, std::uint64_t bytes);
std::unique_ptr<QProgressDialog> createImportProgressDialog(QWidget* parent);
