// SPDX-License-Identifier: GPL-3.0-or-later
// The Sorelgram painted from its geometry against librsvg's picture of the same document.
#include "cohort_stats/core/cohort_files.h"
#include "cohort_stats/core/diagram_refresh.h"
#include "cohort_stats/graphic/cohort_graphic.h"
#include "cohort_stats/graphic/sorelgram_painter.h"
#include "tests/support/temp_folder.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace cohort {
namespace {

using test_support::TempFolder;

// Pixels whose grey levels differ by more than a quarter of the range: an edge smoothed a little
// differently stays below, a line or symbol drawn elsewhere does not.
int differingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
        }
    }
    return differing;
}

// Both pictures side by side, written when SORELGRAM_PICTURES names a folder, to look at them.
void keepSideBySide(const QImage& drawn, const QImage& rendered, const char* name) {
    const char* folder = std::getenv("SORELGRAM_PICTURES");
    if (folder == nullptr) {
        return;
    }
    QImage both(drawn.width() * 2, drawn.height(), QImage::Format_RGB32);
    QPainter painter(&both);
    painter.drawImage(0, 0, drawn);
    painter.drawImage(drawn.width(), 0, rendered);
    painter.end();
    both.save(QString("%1/%2.png").arg(folder, name));
}

// Rows spread over the plot and beyond its top, every symbol kind, sizes 200 to 600, some inactive.
ExcelMemTable mixedCohort() {
    ExcelMemTable table;
    for (int i = 0; i < 300; ++i) {
        CohortRow row;
        row.setBoolean("active", i % 11 != 0);
        row.setReal("ALB (Q)", 1.2 + (i * 37 % 149));
        row.setReal("VEXA (Q)", 2.0 + (i * 53 % 1997) * 1.1);
        row.setInteger("SYMBOLS", i % 8);
        row.setInteger("SYMBOLSIZE", 200 + (i % 5) * 100);
        table.post(row);
    }
    return table;
}

TEST(SorelgramPainter, AgreesWithTheRenderedDocument) {
    ExcelMemTable templateTable;
    loadTemplate(templateTable);
    struct Case {
        const char* name;
        ExcelMemTable table;
    };
    Case cases[] = {{"template", std::move(templateTable)}, {"mixed", mixedCohort()}};
    for (const Case& c : cases) {
        const CohortDiagram diagram = buildCohortDiagram(c.table);
        ASSERT_FALSE(diagram.symbols.empty()) << c.name;
        const QImage drawn = drawGraphic(diagram.symbols);
        const QImage rendered = renderGraphic(diagram.document);
        keepSideBySide(drawn, rendered, c.name);
        ASSERT_EQ(drawn.size(), rendered.size());
        const int pixels = drawn.width() * drawn.height();
        EXPECT_LE(differingPixels(drawn, rendered), pixels / 200) << c.name; // 0.5 %
    }
}

// The largest sheet holds 1 048 575 rows: more elements than librsvg reads, not too many to draw.
TEST(SorelgramPainter, TheLargestSheetIsSavedAsAPicture) {
    constexpr std::size_t Rows = 1048575;
    const vexa::SampleSource samples = [](const auto& take) {
        for (std::size_t i = 0; i < Rows; ++i) {
            take({{}, 1.5 + double(i % 997) * 0.14, 2.5 + double(i % 1009) * 1.9, int(i % 8), 300, true});
        }
    };
    const std::string document = vexa::buildSorelgram(Rows, samples).document;
    const std::vector<vexa::PlacedSymbol> symbols = vexa::placeSamples(Rows, samples);
    ASSERT_EQ(symbols.size(), Rows);
    TempFolder folder;
    const QString path = QString::fromStdString((folder / "largest.png").string());
    saveDiagram(document, symbols, path);
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(kGraphicWidth, kGraphicHeight));
    EXPECT_EQ(saved.pixelColor(5, 5), QColor(Qt::white));
}

} // namespace
} // namespace cohort
