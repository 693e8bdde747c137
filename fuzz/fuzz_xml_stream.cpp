// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook XML scanner against expat on the same bytes, fed whole and in small pieces:
// where expat accepts a document the scanner gives the same events; where expat refuses it the
// scanner refuses it too, except for element or attribute names (prefixes included) with
// characters beyond ASCII, whose name classes the scanner does not check.
#include "cohort_stats/core/workbook/expat_stream.h"
#include "tests/support/xml_events.h"

#include <cstdint>
#include <cstdlib>

using test_support::agreesWithExpat;
using test_support::parseXml;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const auto expat = parseXml<cohort::ExpatStream>(xml, 1 << 16);
    for (const std::size_t step : {std::size_t{1} << 16, std::size_t{3}}) {
        if (!agreesWithExpat(parseXml<cohort::XmlStream>(xml, step), expat))
            std::abort();
    }
    return 0;
}
