// SPDX-License-Identifier: GPL-3.0-or-later
// The "Report…" command of the work pages: the report of the current record, saved as a PDF
// file or printed. A button beside "Save to Archive" on the CSF Data page, and Ctrl+P anywhere
// on the work pages (the archive, example and own views).
#pragma once

#include "csf_app/report/report_input.h"

#include <QObject>

#include <functional>
#include <memory>

namespace csf {
class ArchiveTable;
} // namespace csf
class CsfDataPage;
class QAction;
class QPrinter;
class QPushButton;
class QWidget;
class ReportDialogs;
class CsfUserDialogs;

class ReportAction : public QObject {
    Q_OBJECT
public:
    // Adds the button to the data page and the shortcut to workArea; errors are reported
    // through `errors`, the choices asked through real dialogs until setDialogs replaces them.
    // `commitPendingEdit` is the window's own: it writes what is being typed into the record.
    ReportAction(csf::ArchiveTable& table, CsfUserDialogs& errors, CsfDataPage* dataPage, QWidget* workArea,
                 std::function<void()> commitPendingEdit);
    ~ReportAction() override;

    void setDialogs(ReportDialogs& dialogs) { dialogs_ = &dialogs; }

    QPushButton* ReportBtn;
    QAction* ReportShortcut;

    // The command: what is being typed is committed first, then the report of the current
    // record's derivation (the record itself is not changed) is saved or printed as the person
    // chooses.
    void ReportBtnClick();

private:
    // The shown record is the work record, which gets its number only when it is archived.
    bool notYetArchived() const;
    void savePdf(const report::ReportInput& input);
    void print(const report::ReportInput& input);
    void showStatus(const QString& message);

    csf::ArchiveTable& table_;
    CsfUserDialogs& errors_;
    QWidget* workArea_;
    std::function<void()> commitPendingEdit_;
    std::unique_ptr<ReportDialogs> ownDialogs_;
    ReportDialogs* dialogs_;
};
