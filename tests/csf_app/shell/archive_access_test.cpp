// SPDX-License-Identifier: GPL-3.0-or-later
// The window over an archive it cannot save to (none could be opened, or one of a newer version
// read for reading only): nothing claims to be saved, the reason stands where the user looks,
// and closing with typed values asks first.
#include "csf_app/shell/record_navigator.h"
#include "tests/csf_app/shell/main_form_fixture.h"
#include "tests/support/archive_fixture.h"

#include "csf_app/archive/item_store.h"
#include "csf_app/archive/record_kind.h"
#include "csf_app/archive/schema_versions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <sqlite3.h>

class ArchiveAccessTest : public QObject, private MainFormFixture {
    Q_OBJECT

    std::filesystem::path archive() const {
        return std::filesystem::path(dir_->path().toStdString()) / "ITEM.DB";
    }
    void type(const char* name, const QString& text) {
        NumberBox* target = box(name);
        target->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(target, text);
        data()->PName->setFocus();
        QApplication::processEvents();
    }
    int archived() const {
        csf::ArchiveTable& t = dm_->TblItem;
        int n = 0;
        for (const csf::Record& r : t.records())
            n += r.asInteger("Satzart") == static_cast<int>(csf::RecordKind::Archive);
        return n;
    }
    // An archive of two records written by a later version of the program.
    void writeNewerArchive() {
        {
            csf::ItemStore store(archive());
            for (std::int32_t id : {1, 2}) {
                csf::Record r;
                r.setValue("ID", id);
                r.setInteger("Satzart", static_cast<int>(csf::RecordKind::Archive));
                r.setInteger("CSF_ITEM_ID", 100 + id);
                r.setString("NAME", "Stored " + std::to_string(id));
                store.recordPosted(r);
            }
        }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(archive().c_str(), &db), SQLITE_OK);
        const std::string later = "PRAGMA user_version = " + std::to_string(csf::kCurrentSchemaVersion + 1);
        QCOMPARE(sqlite3_exec(db, later.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

private slots:
    void init() {
        makeArchiveFolder();
        dialogs_ = RecordingDialogs();
    }
    void cleanup() { closeForm(); }

    void nothingIsSavedWithoutAWritableArchiveAndClosingAsks_data() {
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("stored");
        QTest::newRow("no archive") << false << QStringLiteral("No archive") << 0;
        QTest::newRow("newer version") << true << QStringLiteral("Archive open for reading only") << 2;
    }
    void nothingIsSavedWithoutAWritableArchiveAndClosingAsks() {
        QFETCH(bool, newer);
        QFETCH(QString, title);
        QFETCH(int, stored);
        if (newer)
            writeNewerArchive();
        else
            std::filesystem::create_directory(archive()); // a folder where the file belongs
        const std::string before = newer ? csf::test::fileBytes(archive()) : std::string();
        startForm();
        QVERIFY(!dm_->saving());
        const QString reason = QString::fromStdString(dm_->savingRefusal());
        QVERIFY(!reason.isEmpty());
        QVERIFY2(form_->windowTitle().contains(title), qPrintable(form_->windowTitle()));
        auto* line = child<QLabel>("ArchiveAccessLine");
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->text(), reason);

        click("CornerDiagnostic");
        QVERIFY(data()->ArchiveBtn->isVisible());
        QVERIFY(!data()->ArchiveBtn->isEnabled());
        QCOMPARE(data()->ArchiveBtn->toolTip(), reason);
        type("Alb_C", "220");
        form_->ArchiveBtnClick(); // as a shortcut would, past the disabled button
        QCOMPARE(form_->statusBar()->currentMessage(), reason);
        QCOMPARE(archived(), stored);

        // A view change posts the work record, in memory only: it is still unsaved.
        menueButton()->click();
        click("CornerArchive");
        QCOMPARE(dm_->TblItem.recordCount(), stored);
        auto* list = child<QAbstractItemView>("ArchiveList");
        QVERIFY(list && list->model());
        QCOMPARE(list->model()->rowCount(), stored); // read from the file, as the records
        QVERIFY(!data()->MainNavigator->button(csf::NavButton::Delete)->isEnabled());
        QVERIFY(data()->PName->isReadOnly());

        dialogs_.answer = false;
        QVERIFY(!form_->close());
        QCOMPARE(dialogs_.questions.size(), 1);
        QVERIFY2(dialogs_.questions[0].contains(reason), qPrintable(dialogs_.questions[0]));
        QCOMPARE(dialogs_.unsavedWorkAsked, 0); // its "Save to Archive" would save nothing
        QVERIFY(form_->isVisible());
        dialogs_.answer = true;
        QVERIFY(form_->close());
        closeForm();
        if (newer)
            QVERIFY(csf::test::fileBytes(archive()) == before);
    }

    // The window reads the record it shows from the file: a file damaged while the program runs
    // is said in the status line, and the window goes on.
    void aRecordThatCannotBeReadIsSaidNotACrash() {
        {
            csf::ItemStore store(archive());
            for (std::int32_t id : {1, 2}) {
                csf::Record r;
                r.setValue("ID", id);
                r.setInteger("Satzart", static_cast<int>(csf::RecordKind::Archive));
                r.setInteger("CSF_ITEM_ID", 100 + id);
                store.recordPosted(r);
            }
        }
        startForm();
        click("CornerArchive");
        QCOMPARE(dm_->TblItem.recordCount(), 2);
        std::filesystem::resize_file(archive(), 0);
        data()->MainNavigator->button(csf::NavButton::Next)->click();
        QVERIFY(form_->isVisible());
        QVERIFY2(form_->statusBar()->currentMessage().contains(QString::fromStdString(archive().string())),
                 qPrintable(form_->statusBar()->currentMessage()));
    }
};

QTEST_MAIN(ArchiveAccessTest)
#include "archive_access_test.moc"
