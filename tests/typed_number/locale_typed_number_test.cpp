// SPDX-License-Identifier: GPL-3.0-or-later
// The same typed texts in the locales the programs meet: the locale's own group separator decides
// which of "1,200" and "1.200" is refused as ambiguous; every other text reads alike everywhere.
#include "typed_number/typed_number.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

namespace {

using typed::Reading;

struct LocaleCase {
    const char* locale;
    const char* text;
    Reading kind;
    double value;
    const char* hint;
};

const LocaleCase kCases[] = {
    {"de_DE", "1.200", Reading::Ambiguous, 0, "write 1200 or 1,2"},
    {"de_DE", "1,200", Reading::Number, 1.2, ""},
    {"de_DE", "4.25", Reading::Number, 4.25, ""},
    {"de_DE", "4,25", Reading::Number, 4.25, ""},
    {"de_DE", "0.500", Reading::Number, 0.5, ""},
    {"C", "1,200", Reading::Ambiguous, 0, "write 1200 or 1.2"},
    {"C", "1.200", Reading::Number, 1.2, ""},
    {"C", "4,25", Reading::Number, 4.25, ""},
    {"C", "0,500", Reading::Number, 0.5, ""},
    {"en_US", "1,200", Reading::Ambiguous, 0, "write 1200 or 1.2"},
    {"en_US", "1.200", Reading::Number, 1.2, ""},
    {"en_US", "4.25", Reading::Number, 4.25, ""},
    {"en_US", "1200", Reading::Number, 1200, ""},
    {"en_GB", "1,200", Reading::Ambiguous, 0, "write 1200 or 1.2"},
    {"en_GB", "12,000", Reading::Ambiguous, 0, "write 12000 or 12"},
    {"en_GB", "1.200", Reading::Number, 1.2, ""},
    {"en_GB", "4,25", Reading::Number, 4.25, ""},
};

TEST(TypedNumberInLocales, TheLocalesGroupSeparatorMakesItsOwnCaseAmbiguous) {
    for (const LocaleCase& c : kCases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.text + "\"");
        const QLocale locale(QString::fromLatin1(c.locale));
        const typed::TypedNumber read =
            typed::readTypedNumber(c.text, typed::digitGroupingOf(locale.groupSeparator().toStdString()));
        EXPECT_EQ(read.kind, c.kind);
        if (c.kind == Reading::Number) {
            EXPECT_EQ(read.value, c.value);
        }
        EXPECT_EQ(read.hint, c.hint);
    }
}

} // namespace
