// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the CSF app's window tests: a new temporary archive, the data module, the window
// with its splash timer stopped (the tests tick it themselves), shown and active; at the end
// the window goes and the archive is written. Controls are found by their object names.
#pragma once

#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/csf_main_form.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/work_pages.h"
#include "tests/support/recording_dialogs.h"

#include "csf_app/archive/data_module.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class MainFormFixture {
protected:
    std::unique_ptr<QTemporaryDir> dir_;
    RecordingDialogs dialogs_;
    std::unique_ptr<csf::Tdm> dm_;
    std::unique_ptr<TCSFMainForm> form_;

    // A new, empty folder for the archive.
    void makeArchiveFolder() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void startForm() {
        dm_ = std::make_unique<csf::Tdm>(std::filesystem::path(dir_->path().toStdString()) / "ITEM.DB");
        form_ = std::make_unique<TCSFMainForm>(*dm_, dialogs_);
        splashTimer()->stop();
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void closeForm() {
        form_.reset();
        dm_.reset();
    }

    template <class T> T* child(const char* name) const {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }
    void click(const char* name) {
        auto* button = child<QAbstractButton>(name);
        QVERIFY2(button, name);
        button->click();
    }
    QTimer* splashTimer() const { return child<QTimer>("StartTimer"); }
    QAbstractButton* menueButton() const { return child<QAbstractButton>("MenueBtn"); }
    WorkPages* workPages() const { return child<WorkPages>("TabControlWork"); }
    CsfDataPage* data() const { return workPages()->TabDaten; }
    // A box of the CSF Data page by its object name ("Alb_C", "Alter" ...).
    NumberBox* box(const char* name) const {
        return data()->findChild<NumberBox*>(QString::fromLatin1(name));
    }
    // Sets a date editor as the user does: in, the date, and out again to a box.
    void setDate(OptionalDateEdit* edit, QDate date) {
        edit->setFocus();
        QApplication::processEvents();
        edit->lineEdit()->selectAll();
        QTest::keyClicks(edit->lineEdit(), date.toString(Qt::ISODate));
        box("Alb_S")->setFocus();
        QApplication::processEvents();
    }
};
