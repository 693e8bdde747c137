// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/number_boxes.h"

namespace csf {

BoxReading readBoxText(std::string_view text, const BoxRange& range, bool wholeNumbers,
                       typed::DigitGrouping grouping) {
    const typed::TypedNumber typed = typed::readTypedNumber(text, grouping);
    switch (typed.kind) {
    case typed::Reading::Empty:
        return {};
    case typed::Reading::NotANumber:
        return {BoxText::NotANumber, 0, Held::No, {}};
    case typed::Reading::Ambiguous:
        return {BoxText::Ambiguous, 0, Held::No, typed.hint};
    case typed::Reading::Number:
        break;
    }
    const double v = typed.value;
    if (wholeNumbers && std::isfinite(v) && v != std::trunc(v))
        return {BoxText::NotWhole, 0, Held::No, {}};
    const Held held = v < range.min ? Held::AtLowerEnd : v > range.max ? Held::AtUpperEnd : Held::No;
    return {BoxText::Number, range.hold(v) + 0.0, held, {}}; // + 0.0 turns -0 into 0
}

} // namespace csf
