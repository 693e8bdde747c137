// SPDX-License-Identifier: GPL-3.0-or-later
// Typing a date into the empty date editor, as a person does: in the locale's short form, with or
// without leading zeros, or in ISO form; what cannot be read is refused and the editor stays empty.
#include "csf_app/shell/optional_date_edit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

class OptionalDateEditTest : public QObject {
    Q_OBJECT

    static void typeInto(OptionalDateEdit& edit, const QString& text, int finishingKey) {
        edit.setFocus();
        QTest::keyClicks(&edit, text);
        QTest::keyClick(&edit, Qt::Key(finishingKey));
    }

private slots:
    void typedDatesAreRead_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("finishingKey");
        QTest::addColumn<QDate>("expected");
        const QDate date(1975, 3, 12);
        QTest::newRow("German short form, Enter") << "de_DE"
                                                  << "12.03.1975" << int(Qt::Key_Return) << date;
        QTest::newRow("German without zeros, Tab") << "de_DE"
                                                   << "12.3.1975" << int(Qt::Key_Tab) << date;
        QTest::newRow("ISO in German") << "de_DE"
                                       << "1975-03-12" << int(Qt::Key_Return) << date;
        QTest::newRow("ISO in C") << "C"
                                  << "1975-03-12" << int(Qt::Key_Tab) << date;
        QTest::newRow("no such day") << "de_DE"
                                     << "31.02.1975" << int(Qt::Key_Return) << QDate();
        QTest::newRow("not a date") << "de_DE"
                                    << "abc" << int(Qt::Key_Tab) << QDate();
    }

    void typedDatesAreRead() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(int, finishingKey);
        QFETCH(QDate, expected);
        // The editor takes its date format from the user's locale when it is made.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        QWidget window;
        auto* edit = new OptionalDateEdit(&window);
        QLocale::setDefault(before);
        new QLineEdit(&window); // somewhere for Tab to go
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy edited(edit, &OptionalDateEdit::edited);
        QSignalSpy refused(edit, &OptionalDateEdit::refused);
        typeInto(*edit, typed, finishingKey);
        if (expected.isValid()) {
            QCOMPARE(edit->value(), std::optional<QDate>(expected));
            QCOMPARE(edited.count(), 1);
            QCOMPARE(refused.count(), 0);
        } else {
            QVERIFY(!edit->value());
            QCOMPARE(refused.count(), 1);
            QVERIFY(refused.first().first().toString().contains(typed));
        }
    }

    void escapeDropsWhatWasTyped() {
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        OptionalDateEdit edit;
        QLocale::setDefault(before);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        typeInto(edit, QStringLiteral("12.03."), Qt::Key_Escape);
        QTest::keyClick(&edit, Qt::Key_Return);
        QVERIFY(!edit.value());
    }
};

QTEST_MAIN(OptionalDateEditTest)
#include "optional_date_edit_test.moc"
