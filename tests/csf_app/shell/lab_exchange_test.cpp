// SPDX-License-Identifier: GPL-3.0-or-later
// "Import results…" and "Send findings…" of the CSF app's window with their dialogs replaced:
// a message opens as a new patient only after the preview was taken, never over typed values;
// a message for the record shown is taken in after the side-by-side view; a dropped file is
// imported; an unusable message changes nothing; the finding sent reads back.
#include "csf_app/interchange/hl7_results.h"
#include "csf_app/interchange/result_import.h"
#include "csf_app/shell/lab_exchange_action.h"
#include "csf_app/shell/lab_exchange_dialogs.h"
#include "tests/csf_app/shell/main_form_fixture.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

namespace {

class ScriptedLabDialogs : public LabExchangeDialogs {
public:
    QString file;        // the message file "chosen"
    bool accept = true;  // whether the preview is taken
    FindingFile finding; // the file the finding goes into
    int previews = 0;
    interchange::ShownMatch match = interchange::ShownMatch::NewPatient;
    std::size_t taken = 0, refused = 0;

    QString messageFile(QWidget*) override { return file; }
    bool acceptImport(QWidget*, const interchange::ImportPlan& plan,
                      const interchange::ShownComparison& comparison) override {
        ++previews;
        match = comparison.match;
        taken = plan.taken.size();
        refused = plan.refused.size();
        return accept;
    }
    FindingFile findingFile(QWidget*, const QString&, const QString&) override { return finding; }
};

const char* const kMessage = "MSH|^~\\&|LIS|LAB|||20261102||ORU^R01|9|P|2.5\r"
                             "PID|1||P-7||Muster^Eva||19800102\rOBR|1|||CSF|||20261102\r"
                             "OBX|1|NM|1746-7^^LN||22|mg/dL\rOBX|2|NM|1751-7^^LN||4.5|g/dL\r"
                             "OBX|3|NM|KAPPA-L^^L||12.1|mg/L\rOBX|4|ST|2464-6^^LN||n.d.|mg/L\r";

} // namespace

class LabExchangeTest : public QObject, private MainFormFixture {
    Q_OBJECT

private:
    ScriptedLabDialogs lab_;

    LabExchangeAction* action() const { return form_->LabExchange; }
    QString write(const char* name, const QByteArray& bytes) const {
        const QString path = dir_->filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    const csf::Record& shown() const { return *dm_->TblItem.current(); }

private slots:
    void init() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        makeArchiveFolder();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
        QSettings(QStringLiteral("Spinora3"), QStringLiteral("Spinora3"))
            .setValue("import/KAPPA-L", "VEXA_C");
        dialogs_.errors.clear();
        lab_ = ScriptedLabDialogs{};
        startForm();
        QVERIFY(action());
        action()->setDialogs(lab_);
        lab_.file = write("message.hl7", kMessage);
    }
    void cleanup() { closeForm(); }

    void aMessageOpensAsANewPatientAfterThePreview() {
        action()->ImportAction->trigger();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        QCOMPARE(lab_.previews, 1);
        QCOMPARE(lab_.taken, 3u); // the local code from the [import] settings included
        QCOMPARE(lab_.refused, 1u);
        QCOMPARE(shown().asString("NAME"), std::string("P-7"));
        QCOMPARE(shown().asDouble("ALB_C"), 220.0);
        QCOMPARE(shown().asDouble("VEXA_C"), 12.1);
        QCOMPARE(data()->PName->text(), QStringLiteral("P-7"));
        QVERIFY(dm_->TblItem.editing()); // in the work view, stored only when saved to the archive
        QVERIFY(form_->statusBar()->currentMessage().contains(QLatin1String("new patient")));
    }

    void cancellingThePreviewChangesNothing() {
        click("CornerDiagnostic");
        const csf::Record before = shown();
        lab_.accept = false;
        action()->ImportAction->trigger();
        QCOMPARE(lab_.previews, 1);
        QVERIFY(shown() == before);
    }

    void typedValuesAreNeverOverwritten() {
        click("CornerDiagnostic");
        data()->box(csf::Analyte::Alb, BoxPart::CSF)->setValue(180);
        dm_->TblItem.setDouble("ALB_C", 180);
        action()->ImportAction->trigger();
        QCOMPARE(dialogs_.errors.size(), 1);
        QVERIFY2(dialogs_.errors[0].contains(QLatin1String("ALB_C")), qPrintable(dialogs_.errors[0]));
        QCOMPARE(shown().asDouble("ALB_C"), 180.0);
        QVERIFY(shown().isEmpty("ALB_S"));
    }

    void theShownPatientAndSampleAreComparedAndTakenIn() {
        action()->ImportAction->trigger();
        click("ArchiveBtn");
        click("MenueBtn");
        click("CornerArchive");
        QCOMPARE(shown().asString("NAME"), std::string("P-7"));
        lab_.file = write("corrected.hl7", QByteArray(kMessage).replace("||22|mg/dL", "||23|mg/dL"));
        action()->ImportAction->trigger();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        QCOMPARE(lab_.match, interchange::ShownMatch::SameSample);
        QCOMPARE(shown().asDouble("ALB_C"), 230.0);
        QCOMPARE(shown().asInteger("Satzart"), 1); // the archive record itself, no new one
    }

    // Case 5 is shown with the message's patient label, birth and sampling date: it stays as it is.
    void anExampleCaseIsNeverTheRecordTakingTheValues() {
        click("CornerTutorial");
        click("CornerButton14");
        click("CornerButton13");
        // The example given the message's dates, so that only its kind tells it from the patient's record.
        dm_->TblItem.edit();
        dm_->TblItem.setValue("Geburtsdatum", csf::parseDate("1980-01-02"));
        dm_->TblItem.setValue("SAMPLE_DATE", csf::parseDate("2026-11-02"));
        dm_->TblItem.post();
        const csf::Record example = shown();
        lab_.file =
            write("example.hl7",
                  QByteArray(kMessage).replace("P-7", QByteArray::fromStdString(example.asString("NAME"))));
        action()->ImportAction->trigger();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        QCOMPARE(lab_.match, interchange::ShownMatch::NewPatient);
        QCOMPARE(shown().asInteger("Satzart"), 3);
        for (const csf::Record& r : dm_->TblItem.records())
            if (r.asInteger("Satzart") == 2 && r.asInteger("CSF_ITEM_ID") == 5)
                QVERIFY(r == example);
    }

    void aDroppedFileIsImported() {
        QWidget* area = form_->mainPageWidget(csf::MainPage::TabItemArchive);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(lab_.file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        QCOMPARE(lab_.previews, 1);
        QCOMPARE(shown().asDouble("ALB_S"), 45.0);
    }

    void anUnusableMessageIsReportedAndChangesNothing() {
        click("CornerDiagnostic");
        const csf::Record before = shown();
        lab_.file = write("bad.hl7", "MSH|^~\\&|LIS||||x||ORU^R01|1|P|2.5\rOBX|1|NM|1746-7^^LN||22|mg/dL\r");
        action()->ImportAction->trigger();
        QCOMPARE(dialogs_.errors.size(), 1);
        QVERIFY2(dialogs_.errors[0].contains(QLatin1String("wrong segment order")),
                 qPrintable(dialogs_.errors[0]));
        QCOMPARE(lab_.previews, 0);
        QVERIFY(shown() == before);
    }

    void theFindingSentReadsBackAsPreliminary() {
        action()->ImportAction->trigger();
        lab_.finding = {dir_->filePath(QStringLiteral("finding.hl7")),
                        LabExchangeDialogs::FindingFormat::Hl7};
        action()->SendAction->trigger();
        QVERIFY2(dialogs_.errors.isEmpty(), qPrintable(dialogs_.errors.join('\n')));
        QFile f(lab_.finding.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const std::string text = f.readAll().toStdString();
        const interchange::LabMessage back = interchange::readHl7Results(text);
        QCOMPARE(back.patientId, std::string("P-7"));
        QVERIFY(text.find("|ED|CSF_REPORT") != std::string::npos);
        QVERIFY(text.find("|F\r") == std::string::npos);
        const interchange::ImportPlan plan = interchange::planImport(back, {});
        QCOMPARE(plan.record.asDouble("VEXA_C"), 12.1);
        QCOMPARE(plan.record.asDouble("ALB_C"), 220.0);
    }
};

QTEST_MAIN(LabExchangeTest)
#include "lab_exchange_test.moc"
