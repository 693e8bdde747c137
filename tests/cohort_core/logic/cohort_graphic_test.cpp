#include "cohort_graphic.h"

#include "diagram_refresh.h"
#include "temp_folder.h"

#include <QCoreApplication>
#include <QImageReader>

#include <gtest/gtest.h>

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

// The diagram of one filled triangle: white around the drawing, black lines of the frame and curves.
QImage sampleGraphic() {
    ExcelMemTable table;
    CohortRow row;
    row.setBoolean("active", true);
    row.setReal("ALB (Q)", 3.1);
    row.setReal("VEXA (Q)", 67.2);
    row.setInteger("SYMBOLS", 3);
    row.setInteger("SYMBOLSIZE", 300);
    table.post(row);
    return renderGraphic(buildCohortDiagram(table).document);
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
    const Case cases[] = {{"diagram.png", "png"}, {"diagram.JPG", "jpeg"}, {"diagram.bmp", "bmp"}};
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
    for (const char* name : {"diagram", "diagram.xyz", "missing-folder/diagram.png"}) {
        EXPECT_THROW(saveGraphic(image, QString::fromStdString((folder / name).string())), std::runtime_error)
            << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

} // namespace
} // namespace cohort

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv); // image format plugins
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
