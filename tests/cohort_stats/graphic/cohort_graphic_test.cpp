// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/graphic/cohort_graphic.h"

#include "cohort_stats/core/diagram_refresh.h"
#include "cohort_stats/graphic/roc_painter.h"
#include "cohort_stats/graphic/visible_outlines.h"
#include "tests/support/temp_folder.h"

#include <QGuiApplication>
#include <QImageReader>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace cohort {
namespace {

using test_support::TempFolder;

const QString kFilter =
    "All (*.bmp;*.png;*.jpg)|*.bmp;*.png;*.jpg|BMP (*.bmp)|*.bmp|PNG (*.png)|*.png|JPG (*.jpg)|*.jpg";

TEST(FilterExt, TakesTheMaskOfTheChosenEntryFromTheAllFormatsList) {
    struct Case {
        int index;
        const char* extension;
    };
    const Case cases[] = {{0, ""}, {1, ""}, {2, ".bmp"}, {3, ".png"}, {4, ".jpg"}, {5, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Filter_Ext(kFilter, c.index), QString(c.extension)) << c.index;
    }
}

TEST(FilterExt, MatchesEveryEntryOfTheWritableFormatFilter) {
    const QString filter = graphicFilter();
    const QStringList items = filter.split(u'|');
    ASSERT_GT(items.size(), 4);
    EXPECT_TRUE(items[0].startsWith("All ("));
    for (int index = 2; index * 2 - 1 < items.size(); ++index) {
        // Entry `index` has its mask as item 2 * index - 1.
        EXPECT_EQ(QString("*") + Filter_Ext(filter, index), items[2 * index - 1]) << index;
    }
    EXPECT_TRUE(filter.contains("|*.png|"));
}

TEST(GraphicFilter, OffersTheFormatsAPersonChoosesInOrder) {
    EXPECT_EQ(graphicFilter().section(u'|', 1, 1), "*.png;*.jpg;*.tif;*.bmp;*.webp;*.svg;*.pdf");
    EXPECT_TRUE(graphicFilter().contains("|JPEG (*.jpg)|*.jpg|"));
}

// The diagram of one sample: white around the drawing, black lines of the frame and curves.
CohortDiagram sampleDiagram(int kind = 3, bool active = true) {
    ExcelMemTable table;
    CohortRow row;
    row.setBoolean("active", active);
    row.setReal("ALB (Q)", 3.1);
    row.setReal("VEXA (Q)", 67.2);
    row.setInteger("SYMBOLS", kind);
    row.setInteger("SYMBOLSIZE", 300);
    table.post(row);
    return buildCohortDiagram(table);
}

std::string sampleDocument(int kind = 3, bool active = true) {
    return sampleDiagram(kind, active).document;
}

QImage sampleGraphic() {
    return renderGraphic(sampleDocument());
}

int darkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128;
        }
    }
    return dark;
}

TEST(Graphic, OpenSymbolsHaveAnOutlineOfAtLeastOnePixel) {
    const int withoutSymbol = darkPixels(renderGraphic(sampleDocument(1, false)));
    for (int kind : {1, 4, 5, 7}) {
        // A symbol of 300 units is about 16 pixels across: its outline darkens some 40 pixels and more.
        EXPECT_GT(darkPixels(renderGraphic(sampleDocument(kind))) - withoutSymbol, 35) << kind;
    }
}

TEST(VisibleOutlines, WidenOnlyTheOpenSymbolsAndOnlyWhenThinnerThanAPixel) {
    const std::string document = sampleDocument(1);
    const std::string widened = withVisibleOutlines(document, kGraphicWidth, kGraphicHeight);
    const std::string openStyle = "fill:white;stroke:black;stroke-width:5;opacity:1.0";
    // The frame keeps its style; the symbol (22000 units over 1200 pixels) gets 19 units.
    EXPECT_EQ(widened.find(openStyle), document.find(openStyle));
    EXPECT_NE(widened.find("fill:white;stroke:black;stroke-width:19;opacity:1.0"), std::string::npos);
    EXPECT_EQ(widened.size(), document.size() + 1);
    EXPECT_EQ(withVisibleOutlines(document, 12000, 22000), document);
    EXPECT_EQ(withVisibleOutlines(sampleDocument(3), kGraphicWidth, kGraphicHeight), sampleDocument(3));
    EXPECT_EQ(withVisibleOutlines("<svg/>", kGraphicWidth, kGraphicHeight), "<svg/>");
}

TEST(Graphic, IsAWhitePictureOf1000By1200WithTheDiagram) {
    const QImage image = sampleGraphic();
    EXPECT_EQ(image.size(), QSize(kGraphicWidth, kGraphicHeight));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(995, 1195), QColor(Qt::white));
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            dark += qGray(image.pixel(x, y)) < 64;
        }
    }
    EXPECT_GT(dark, 1000);
    EXPECT_THROW(renderGraphic("no svg"), std::runtime_error);
}

TEST(Graphic, IsSavedInTheFormatOfItsExtension) {
    TempFolder folder;
    const QImage image = sampleGraphic();
    struct Case {
        const char* name;
        const char* format;
    };
    const Case cases[] = {{"diagram.png", "png"},  {"diagram.JPG", "jpeg"}, {"diagram.jpeg", "jpeg"},
                          {"diagram.tif", "tiff"}, {"diagram.bmp", "bmp"},  {"diagram.webp", "webp"}};
    for (const Case& c : cases) {
        const QString path = QString::fromStdString((folder / c.name).string());
        saveGraphic(image, path);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        EXPECT_EQ(reader.size(), QSize(kGraphicWidth, kGraphicHeight)) << c.name;
    }
}

TEST(Graphic, RefusesNamesWithoutAWritableExtensionAndWritesNothing) {
    TempFolder folder;
    const QImage image = sampleGraphic();
    for (const char* name : {"diagram", "diagram.xyz", "diagram.ico", "diagram.cur", "diagram.icns",
                             "diagram.xbm", "diagram.pbm", "missing-folder/diagram.png"}) {
        EXPECT_THROW(saveGraphic(image, QString::fromStdString((folder / name).string())), std::runtime_error)
            << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QString qPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Every way a picture is saved: the diagram in a raster and both vector formats, the ROC picture in
// its three; each with how its file begins.
struct PictureWriter {
    const char* file;
    const char* start;
    std::function<void(const QString&)> save;
};

const std::vector<PictureWriter>& pictureWriters() {
    static const CohortDiagram diagram = sampleDiagram();
    const auto saveDiagramAs = [](const QString& path) {
        saveDiagram(diagram.document, diagram.symbols, path);
    };
    const auto saveRoc = [](const QString& path) { saveRocPicture(cohort_stats::CohortStatistics{}, path); };
    static const std::vector<PictureWriter> writers = {
        {"graphic.png", "\x89PNG",
         [](const QString& path) { saveGraphic(renderGraphic(diagram.document), path); }},
        {"diagram.jpg", "\xFF\xD8", saveDiagramAs},
        {"diagram.svg", "<?xml", saveDiagramAs},
        {"diagram.pdf", "%PDF-", saveDiagramAs},
        {"roc.png", "\x89PNG", saveRoc},
        {"roc.svg", "<?xml", saveRoc},
        {"roc.pdf", "%PDF-", saveRoc},
    };
    return writers;
}

TEST(PictureFiles, ALinkAtTheChosenNameIsReplacedAndItsTargetLeftAlone) {
    for (const PictureWriter& writer : pictureWriters()) {
        TempFolder folder;
        const fs::path target = folder / writer.file;
        std::ofstream(folder / "victim.txt") << "victim";
        fs::create_symlink(folder / "victim.txt", target);
        writer.save(qPath(target));
        EXPECT_TRUE(slurp(folder / "victim.txt") == "victim") << writer.file << ": the link was followed";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << writer.file;
        EXPECT_TRUE(slurp(target).starts_with(writer.start)) << writer.file;
        EXPECT_EQ(folder.files(), (std::vector<std::string>{writer.file, "victim.txt"})) << writer.file;
    }
}

TEST(PictureFiles, AFailedWriteNamesTheChosenFileAndLeavesNothingBesideIt) {
    for (const PictureWriter& writer : pictureWriters()) {
        TempFolder folder;
        const fs::path target = folder / writer.file;
        fs::create_directory(target); // a folder holds the name
        try {
            writer.save(qPath(target));
            ADD_FAILURE() << writer.file << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + target.string() + "\": "), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(folder.files(), std::vector<std::string>{writer.file}) << writer.file;
        EXPECT_TRUE(fs::is_empty(target)) << writer.file;
    }
}

} // namespace
} // namespace cohort

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // also when the tests are listed at build time
    }
    QGuiApplication application(argc, argv); // image format plugins, fonts
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
