// SPDX-License-Identifier: GPL-3.0-or-later
// Typing a date into the date editor, as a person does: into the empty editor and over a filled
// one (after Ctrl+A, after Tab selected the text, in the middle of the text), in the locale's
// short form, with or without leading zeros, or in ISO form, in German, C and US English. What
// the editor shows when it is left is the date it holds; what cannot be read is refused and the
// old date kept.
#include "csf_app/shell/optional_date_edit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// How the typing starts in the editor.
enum class Start {
    Empty,     // into the empty editor
    SelectAll, // a click into the filled editor, then Ctrl+A
    TabIn,     // Tab from the box before, which selects the whole text
    Middle,    // a click into the text at `cursor`, then Backspace `erase` times
};

struct Window {
    QWidget window;
    QLineEdit* before;
    OptionalDateEdit* edit;
    QLineEdit* after;

    explicit Window(const QString& locale) {
        // The editor takes its date format from the user's locale when it is made.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before = new QLineEdit(&window));
        layout->addWidget(edit = new OptionalDateEdit(&window));
        layout->addWidget(after = new QLineEdit(&window));
        QLocale::setDefault(previous);
        window.show();
        window.activateWindow();
    }
};

} // namespace

Q_DECLARE_METATYPE(Start)

class OptionalDateEditTest : public QObject {
    Q_OBJECT

private slots:
    void typedTextReplacesWhatTheEditorShows_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("filled");
        QTest::addColumn<Start>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("erase");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("finishingKey");
        QTest::addColumn<QDate>("expected"); // invalid: refused, the filled date stays
        const QDate none;
        const QDate feb1980(1980, 2, 1);
        const QDate jun1985(1985, 6, 15);
        const int tab = Qt::Key_Tab, enter = Qt::Key_Return;
        // clang-format off
        QTest::newRow("de empty, short form") << "de_DE" << none << Start::Empty << 0 << 0 << "12.03.1975" << enter << QDate(1975, 3, 12);
        QTest::newRow("de empty, without zeros") << "de_DE" << none << Start::Empty << 0 << 0 << "12.3.1975" << tab << QDate(1975, 3, 12);
        QTest::newRow("de empty, ISO") << "de_DE" << none << Start::Empty << 0 << 0 << "1975-03-12" << enter << QDate(1975, 3, 12);
        QTest::newRow("de empty, no such day") << "de_DE" << none << Start::Empty << 0 << 0 << "31.02.1975" << enter << none;
        QTest::newRow("de empty, not a date") << "de_DE" << none << Start::Empty << 0 << 0 << "abc" << tab << none;
        QTest::newRow("de Ctrl+A, short form") << "de_DE" << feb1980 << Start::SelectAll << 0 << 0 << "15.06.1985" << tab << jun1985;
        QTest::newRow("de Tab in, short form") << "de_DE" << feb1980 << Start::TabIn << 0 << 0 << "15.06.1985" << tab << jun1985;
        QTest::newRow("de Tab in, ISO") << "de_DE" << feb1980 << Start::TabIn << 0 << 0 << "1985-06-15" << enter << jun1985;
        QTest::newRow("de middle: month 02 to 06") << "de_DE" << feb1980 << Start::Middle << 5 << 2 << "06" << tab << QDate(1980, 6, 1);
        QTest::newRow("de middle: a second year") << "de_DE" << feb1980 << Start::Middle << 6 << 0 << "1985" << tab << none;
        QTest::newRow("de Ctrl+A, no such day") << "de_DE" << feb1980 << Start::SelectAll << 0 << 0 << "31.02.1985" << enter << none;
        QTest::newRow("de sampled over a filled one") << "de_DE" << QDate(2026, 12, 1) << Start::TabIn << 0 << 0 << "03.12.2026" << tab << QDate(2026, 12, 3);
        QTest::newRow("C Tab in, ISO") << "C" << QDate(1975, 3, 12) << Start::TabIn << 0 << 0 << "1980-06-15" << tab << QDate(1980, 6, 15);
        QTest::newRow("C Ctrl+A, short form") << "C" << QDate(1975, 3, 12) << Start::SelectAll << 0 << 0 << "15 Jun 1980" << enter << QDate(1980, 6, 15);
        QTest::newRow("C middle: day 12 to 19") << "C" << QDate(1975, 3, 12) << Start::Middle << 2 << 1 << "9" << tab << QDate(1975, 3, 19);
        QTest::newRow("C Ctrl+A, German form") << "C" << QDate(1975, 3, 12) << Start::SelectAll << 0 << 0 << "15.06.1980" << tab << none;
        QTest::newRow("en_US Tab in, short form") << "en_US" << feb1980 << Start::TabIn << 0 << 0 << "6/15/1985" << tab << jun1985;
        QTest::newRow("en_US Ctrl+A, ISO") << "en_US" << feb1980 << Start::SelectAll << 0 << 0 << "1985-06-15" << enter << jun1985;
        QTest::newRow("en_US middle: day 1 to 11") << "en_US" << feb1980 << Start::Middle << 2 << 0 << "1" << tab << QDate(1980, 2, 11);
        QTest::newRow("en_US Ctrl+A, no such month") << "en_US" << feb1980 << Start::SelectAll << 0 << 0 << "15/6/1985" << tab << none;
        // clang-format on
    }

    void typedTextReplacesWhatTheEditorShows() {
        QFETCH(QString, locale);
        QFETCH(QDate, filled);
        QFETCH(Start, start);
        QFETCH(int, cursor);
        QFETCH(int, erase);
        QFETCH(QString, typed);
        QFETCH(int, finishingKey);
        QFETCH(QDate, expected);
        Window w(locale);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.edit->setValue(filled.isValid() ? std::optional(filled) : std::nullopt);
        QLineEdit* text = w.edit->lineEdit();
        const QString shownBefore = text->text();
        QSignalSpy edited(w.edit, &OptionalDateEdit::edited);
        QSignalSpy refused(w.edit, &OptionalDateEdit::refused);
        switch (start) {
        case Start::Empty:
            w.edit->setFocus();
            break;
        case Start::SelectAll:
            QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
            QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
            break;
        case Start::TabIn:
            w.before->setFocus();
            QTest::keyClick(w.before, Qt::Key_Tab);
            break;
        case Start::Middle:
            QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
            text->setCursorPosition(cursor);
            for (int i = 0; i < erase; ++i)
                QTest::keyClick(text, Qt::Key_Backspace);
            break;
        }
        QVERIFY(text->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(finishingKey));
        if (expected.isValid()) {
            QCOMPARE(w.edit->value(), std::optional<QDate>(expected));
            QCOMPARE(edited.count(), 1);
            QCOMPARE(refused.count(), 0);
            QCOMPARE(text->text(), w.edit->display(expected));
        } else {
            QCOMPARE(w.edit->value(), filled.isValid() ? std::optional(filled) : std::nullopt);
            QCOMPARE(edited.count(), 0);
            QCOMPARE(refused.count(), 1);
            QCOMPARE(text->text(), shownBefore);
        }
    }

    void escapeDropsWhatWasTyped() {
        Window w(QStringLiteral("de_DE"));
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.edit->setValue(QDate(1980, 2, 1));
        w.edit->setFocus();
        w.edit->lineEdit()->selectAll();
        QTest::keyClicks(w.edit->lineEdit(), QStringLiteral("12.03."));
        QTest::keyClick(w.edit->lineEdit(), Qt::Key_Escape);
        QCOMPARE(w.edit->lineEdit()->text(), QStringLiteral("01.02.1980"));
        QTest::keyClick(w.edit->lineEdit(), Qt::Key_Return);
        QCOMPARE(w.edit->value(), std::optional(QDate(1980, 2, 1)));
    }

    void deletingTheTextEmptiesTheDate() {
        Window w(QStringLiteral("C"));
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.edit->setValue(QDate(1980, 2, 1));
        QSignalSpy edited(w.edit, &OptionalDateEdit::edited);
        w.edit->setFocus();
        w.edit->lineEdit()->selectAll();
        QTest::keyClick(w.edit->lineEdit(), Qt::Key_Delete);
        QTest::keyClick(w.edit->lineEdit(), Qt::Key_Tab);
        QVERIFY(!w.edit->value());
        QCOMPARE(edited.count(), 1);
    }

    void aReadOnlyEditorTakesNoTypingAndNoCalendar() {
        Window w(QStringLiteral("de_DE"));
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.edit->setValue(QDate(1980, 2, 1));
        w.edit->setReadOnly(true);
        QSignalSpy edited(w.edit, &OptionalDateEdit::edited);
        w.edit->setFocus();
        w.edit->lineEdit()->selectAll();
        QTest::keyClicks(w.edit->lineEdit(), QStringLiteral("15.06.1985"));
        QTest::keyClick(w.edit->lineEdit(), Qt::Key_Tab);
        QCOMPARE(w.edit->value(), std::optional(QDate(1980, 2, 1)));
        QCOMPARE(edited.count(), 0);
        QVERIFY(!w.edit->calendarButton()->isEnabled());
    }
};

QTEST_MAIN(OptionalDateEditTest)
#include "optional_date_edit_test.moc"
