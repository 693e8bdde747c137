// SPDX-License-Identifier: GPL-3.0-or-later
// What the user's locale groups thousands with, for reading the numbers typed into VEXA.
#pragma once

#include "typed_number/typed_number.h"

#include <QLocale>

inline typed::DigitGrouping localeDigitGrouping() {
    return typed::digitGroupingOf(QLocale().groupSeparator().toStdString());
}
