// SPDX-License-Identifier: GPL-3.0-or-later
// "Import results…" and "Send findings…" of the CSF Data page (the menu of its "Lab" button): a laboratory's
// result message (HL7 v2 or FHIR, chosen or dropped onto the work pages) previewed and opened as a new
// patient or, for the patient and sample shown, taken in after the old and new values were compared; and the
// finding of the shown record written as HL7 v2 or FHIR with its PDF report. Settings: [import] maps the
// laboratory's local codes (CODE=FIELD); [export] folder= is where findings go (the home folder without it).
#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace csf {
class ArchiveTable;
} // namespace csf
class CsfDataPage;
class LabExchangeDialogs;
class QAction;
class QPushButton;
class QWidget;

class LabExchangeAction : public QObject {
    Q_OBJECT
public:
    // run: runs one event's work as the window runs its commands (pending typing committed
    // first, an error shown in the general error report, the controls refreshed afterwards).
    // openWorkView: enters "Own interpretations".
    LabExchangeAction(csf::ArchiveTable& table, CsfDataPage* dataPage, QWidget* workArea,
                      std::function<void(std::function<void()>)> run, std::function<void()> openWorkView);
    ~LabExchangeAction() override;

    void setDialogs(LabExchangeDialogs& dialogs) { dialogs_ = &dialogs; }

    // One button "Lab" beside "Save to Archive" (the bar is narrow), its menu holding both.
    QPushButton* LabBtn;
    QAction* ImportAction;
    QAction* SendAction;

    void ImportBtnClick();
    void SendBtnClick();
    // Imports one message file: read, preview, and stored only when the person takes it.
    void importFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    csf::ArchiveTable& table_;
    QWidget* workArea_;
    std::function<void(std::function<void()>)> run_;
    std::function<void()> openWorkView_;
    std::unique_ptr<LabExchangeDialogs> ownDialogs_;
    LabExchangeDialogs* dialogs_;
};
