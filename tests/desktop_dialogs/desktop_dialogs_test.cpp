// SPDX-License-Identifier: GPL-3.0-or-later
// The shared message boxes and file dialogs, answered as a person would: every box shows its text
// as plain text under the program's name, answers follow the key or button pressed, and the save
// dialog reports the name and the file type chosen.
#include "desktop_dialogs/file_dialogs.h"
#include "desktop_dialogs/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

namespace {

constexpr char kDisplayName[] = "Dialog Test";

// While it lives, hands each modal dialog that comes up to `answer`, once.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && !answered_.contains(modal) && modal->isVisible()) {
                answered_ << modal;
                // Answered outside this timer's slot, so that a box the answer opens is answered too.
                QTimer::singleShot(0, modal, [this, modal] { answer_(modal); });
            }
        });
        timer_.start(10);
    }

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QList<QPointer<QWidget>> answered_; // a dialog gone is forgotten: the next may take its address
};

QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text().remove(QLatin1Char('&')) == text) {
            return button;
        }
    }
    return nullptr;
}

// Each box, and its answer as a number: the yes/no and unsaved answers, 0 for a box without one.
const std::map<QString, std::function<int(QWidget*, const QString&)>> kBoxes = {
    {"information",
     [](QWidget* parent, const QString& text) {
         desktop_dialogs::showInformation(parent, text);
         return 0;
     }},
    {"error",
     [](QWidget* parent, const QString& text) {
         desktop_dialogs::showError(parent, text);
         return 0;
     }},
    {"yes/no",
     [](QWidget* parent, const QString& text) { return int(desktop_dialogs::askYesNo(parent, text)); }},
    {"unsaved",
     [](QWidget* parent, const QString& text) {
         return int(desktop_dialogs::askSaveOrDiscard(parent, text, QStringLiteral("Save to Excel")));
     }},
};

} // namespace

class DesktopDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kDisplayName)); }

    void lineBreaksBreakOnce_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << "one\r\ntwo"
                               << "one\ntwo";
        QTest::newRow("CR") << "one\rtwo"
                            << "one\ntwo";
        QTest::newRow("LF") << "one\ntwo"
                            << "one\ntwo";
        QTest::newRow("blank line of CR, CR LF") << "one\r\r\ntwo"
                                                 << "one\n\ntwo";
        QTest::newRow("LF CR is two") << "one\n\rtwo"
                                      << "one\n\ntwo";
        QTest::newRow("at the end") << "one\r\n"
                                    << "one\n";
    }
    void lineBreaksBreakOnce() {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        QCOMPARE(desktop_dialogs::boxText(written), shown);
    }

    // A file name that looks like markup is shown as typed, under the program's name.
    void everyBoxShowsPlainTextUnderTheProgramName_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("icon");
        QTest::newRow("information") << "information" << int(QMessageBox::Information);
        QTest::newRow("error") << "error" << int(QMessageBox::Critical);
        QTest::newRow("yes/no") << "yes/no" << int(QMessageBox::Question);
        QTest::newRow("unsaved") << "unsaved" << int(QMessageBox::Warning);
    }
    void everyBoxShowsPlainTextUnderTheProgramName() {
        QFETCH(QString, box);
        QFETCH(int, icon);
        QWidget window;
        window.show();
        QMessageBox* shown = nullptr;
        QString text;
        QString title;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        ModalAnswerer answerer([&](QWidget* modal) {
            shown = qobject_cast<QMessageBox*>(modal);
            if (shown != nullptr) {
                text = shown->text();
                title = shown->windowTitle();
                format = shown->textFormat();
                shownIcon = shown->icon();
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        kBoxes.at(box)(&window, "File <b>/tmp/<i>cohort.xlsx</b> exists.\r\nOverwrite ?");
        QVERIFY(shown != nullptr);
        QCOMPARE(text, QStringLiteral("File <b>/tmp/<i>cohort.xlsx</b> exists.\nOverwrite ?"));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(title, QString::fromLatin1(kDisplayName));
        QCOMPARE(int(shownIcon), icon);
    }

    // Return takes the default button, Escape the cautious answer.
    void answersFollowTheKeyOrButton_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("press"); // a button's text, or "Return" / "Escape"
        QTest::addColumn<int>("answer");
        QTest::newRow("yes/no: Yes") << "yes/no"
                                     << "Yes" << 1;
        QTest::newRow("yes/no: No") << "yes/no"
                                    << "No" << 0;
        QTest::newRow("yes/no: Return is No") << "yes/no"
                                              << "Return" << 0;
        QTest::newRow("yes/no: Escape is No") << "yes/no"
                                              << "Escape" << 0;
        using desktop_dialogs::UnsavedChoice;
        QTest::newRow("unsaved: save") << "unsaved"
                                       << "Save to Excel" << int(UnsavedChoice::Save);
        QTest::newRow("unsaved: Discard") << "unsaved"
                                          << "Discard" << int(UnsavedChoice::Discard);
        QTest::newRow("unsaved: Cancel") << "unsaved"
                                         << "Cancel" << int(UnsavedChoice::Cancel);
        QTest::newRow("unsaved: Return saves") << "unsaved"
                                               << "Return" << int(UnsavedChoice::Save);
        QTest::newRow("unsaved: Escape cancels") << "unsaved"
                                                 << "Escape" << int(UnsavedChoice::Cancel);
    }
    void answersFollowTheKeyOrButton() {
        QFETCH(QString, box);
        QFETCH(QString, press);
        QFETCH(int, answer);
        QWidget window;
        window.show();
        bool pressed = false;
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* shown = qobject_cast<QMessageBox*>(modal);
            if (press == "Return" || press == "Escape") {
                QTest::keyClick(modal, press == "Return" ? Qt::Key_Return : Qt::Key_Escape);
                pressed = true;
            } else if (QAbstractButton* button = shown ? buttonNamed(shown, press) : nullptr) {
                button->click();
                pressed = true;
            } else {
                modal->close(); // the button is missing: fail below
            }
        });
        QCOMPARE(kBoxes.at(box)(&window, "Question?"), answer);
        QVERIFY(pressed);
    }

    // The name as typed (or with the suffix asked for), in the folder shown; an existing file asked
    // about only when the caller wants the dialog to ask.
    void saveDialogAnswersTheNameTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("defaultSuffix");
        QTest::addColumn<bool>("askOverwrite");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("overwriteAsked");
        QTest::newRow("as typed") << "cohort"
                                  << "" << true << "cohort" << false;
        QTest::newRow("default suffix") << "report"
                                        << "pdf" << true << "report.pdf" << false;
        QTest::newRow("suffix typed") << "report.pdf"
                                      << "pdf" << true << "report.pdf" << false;
        QTest::newRow("existing, caller asks") << "old.xlsx"
                                               << "" << false << "old.xlsx" << false;
        QTest::newRow("existing, dialog asks") << "old.xlsx"
                                               << "" << true << "old.xlsx" << true;
    }
    void saveDialogAnswersTheNameTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, defaultSuffix);
        QFETCH(bool, askOverwrite);
        QFETCH(QString, saved);
        QFETCH(bool, overwriteAsked);
        QTemporaryDir folder;
        QFile old(folder.filePath("old.xlsx"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QString title;
        bool asked = false;
        ModalAnswerer answerer([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                title = dialog->windowTitle();
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
                static_cast<QDialog*>(dialog)->accept(); // as the Save or Open button does
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = true;
                box->button(QMessageBox::Yes)->click();
            }
        });
        const auto choice = desktop_dialogs::saveFileName(nullptr, {.title = "Save Table",
                                                                    .filters = {"Excel (*.xlsx)", "All (*)"},
                                                                    .suggestion = folder.path(),
                                                                    .defaultSuffix = defaultSuffix,
                                                                    .askOverwrite = askOverwrite});
        QVERIFY(choice.has_value());
        QCOMPARE(choice->fileName, folder.filePath(saved));
        QCOMPARE(choice->filterIndex, 1);
        QCOMPARE(title, QStringLiteral("Save Table"));
        QCOMPARE(asked, overwriteAsked);
    }

    // Picking another type hands the name and the type's number to the caller, whose answer goes
    // into the box; the chosen type comes back counted from 1.
    void saveDialogRenamesOnTypeChange() {
        QTemporaryDir folder;
        QStringList changes;
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close(); // no file dialog: fail below
                return;
            }
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("graphic.bmp");
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);
            static_cast<QDialog*>(dialog)->accept(); // as the Save or Open button does
        });
        const auto choice = desktop_dialogs::saveFileName(
            nullptr,
            {.filters = {"BMP (*.bmp)", "PNG (*.png)"},
             .suggestion = folder.path(),
             .askOverwrite = false,
             .typeChange = [&](const QString& name, int type) {
                 changes << QStringLiteral("%1 %2").arg(QFileInfo(name).completeBaseName()).arg(type);
                 return QStringLiteral("picture %1.png").arg(type);
             }});
        QCOMPARE(changes, QStringList{"graphic 2"});
        QVERIFY(choice.has_value());
        QCOMPARE(choice->fileName, folder.filePath("picture 2.png"));
        QCOMPARE(choice->filterIndex, 2);
    }

    void cancelledDialogsAnswerNothing() {
        ModalAnswerer answerer([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QCOMPARE(desktop_dialogs::saveFileName(nullptr, {.filters = {"PDF (*.pdf)"}}).has_value(), false);
        QCOMPARE(desktop_dialogs::openFileName(nullptr), QString());
    }

    void openDialogAnswersAnExistingFile() {
        QTemporaryDir folder;
        QFile file(folder.filePath("cohort.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ModalAnswerer answerer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                modal->close(); // no file dialog: fail below
                return;
            }
            dialog->setDirectory(folder.path());
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("cohort.csv");
            static_cast<QDialog*>(dialog)->accept(); // as the Save or Open button does
        });
        QCOMPARE(desktop_dialogs::openFileName(nullptr), folder.filePath("cohort.csv"));
    }
};

QTEST_MAIN(DesktopDialogsTest)
#include "desktop_dialogs_test.moc"
