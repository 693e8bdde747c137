// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the user's locale groups thousands with a point, for reading the numbers typed into the grid.
#pragma once

#include "typed_number/typed_number.h"

#include <QLocale>

inline typed::DigitGrouping localeDigitGrouping() {
    return QLocale().groupSeparator() == QLatin1String(".") ? typed::DigitGrouping::Point
                                                            : typed::DigitGrouping::Other;
}
