// SPDX-License-Identifier: GPL-3.0-or-later
// The ROC picture of a study: both markers' curves with a legend, the band of the sensitivity, and the
// size on paper and resolution of each saved format.
#include "cohort_stats/graphic/roc_painter.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <fstream>

namespace cohort {
namespace {

using namespace cohort_stats;

// Seven cases and nine controls with both markers (the paired test's data).
CohortStatistics twoMarkers(bool compared) {
    const std::vector<double> first{8.1, 6.2, 9.5, 4.4, 7.7, 5.5, 3.3, 2.1,
                                    4.4, 1.0, 3.0, 2.2, 5.5, 0.9, 1.8, 2.5};
    const std::vector<double> second{0.91, 0.72, 0.88, 0.61, 0.95, 0.55, 0.70, 0.52,
                                     0.66, 0.48, 0.50, 0.61, 0.58, 0.40, 0.75, 0.45};
    std::vector<double> cases(first.begin(), first.begin() + 7), controls(first.begin() + 7, first.end());
    std::vector<double> otherCases(second.begin(), second.begin() + 7),
        otherControls(second.begin() + 7, second.end());
    for (auto* v : {&cases, &controls, &otherCases, &otherControls}) {
        std::sort(v->begin(), v->end());
    }
    CohortStatistics s;
    Accuracy a;
    a.positive = {"MS", "CIS"};
    a.negative = {"Control"};
    a.cases = 7;
    a.controls = 9;
    a.roc = analyzeRoc(cases, controls);
    a.atCutoff = accuracyAtCutoff(5, 7, 8, 9);
    if (compared) {
        std::vector<PairedValue> paired;
        for (std::size_t i = 0; i < first.size(); ++i) {
            paired.push_back({first[i], second[i], i < 7});
        }
        a.markerComparison = pairedDelongTest(paired);
        a.otherRoc = analyzeRoc(otherCases, otherControls);
    }
    s.accuracy = a;
    return s;
}

QImage painted(const CohortStatistics& s, bool band) {
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintRoc(p, QRectF(0, 0, 600, 600), s, band);
    return image;
}

// Pixels close to `colour`.
int pixelsOf(const QImage& image, QColor colour, int tolerance = 30) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                             std::abs(c.blue() - colour.blue()) <
                         tolerance
                     ? 1
                     : 0;
        }
    }
    return n;
}

TEST(RocPicture, TheComparedMarkerIsDrawnAsASecondCurve) {
    const QColor second(190, 60, 0);
    EXPECT_EQ(pixelsOf(painted(twoMarkers(false), false), second), 0);
    EXPECT_GT(pixelsOf(painted(twoMarkers(true), false), second), 200);
}

TEST(RocPicture, TheSensitivityBandShadesAroundTheCurve) {
    // The band is the first curve's blue at a fifth of its strength on white.
    const QColor band(204, 218, 236);
    const int without = pixelsOf(painted(twoMarkers(false), false), band, 12);
    const int with = pixelsOf(painted(twoMarkers(false), true), band, 12);
    EXPECT_GT(with, without + 5000);
}

TEST(RocPicture, IsSavedAtTheChosenSizeAndResolution) {
    test_support::TempFolder folder;
    const RocPicture journal{.widthMm = 85, .heightMm = 85, .dotsPerInch = 300, .sensitivityBand = true};
    for (const char* name : {"roc.tif", "roc.png"}) {
        const QString path = QString::fromStdString((folder / name).string());
        saveRocPicture(twoMarkers(true), path, journal);
        QImageReader reader(path);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << name << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(1004, 1004)) << name; // 85 mm at 300 dpi
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 0.5) << name;
    }
    const QString svg = QString::fromStdString((folder / "roc.svg").string());
    saveRocPicture(twoMarkers(true), svg, journal);
    std::ifstream in((folder / "roc.svg").string());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto width = text.find("width=\"");
    ASSERT_NE(width, std::string::npos) << text.substr(0, 400);
    double mm = 0;
    std::from_chars(text.data() + width + 7, text.data() + text.size(), mm);
    EXPECT_NEAR(mm, 85, 0.3) << text.substr(width, 30);
    EXPECT_EQ(text.substr(text.find_first_not_of("0123456789.", width + 7), 2), "mm");
    const QString pdf = QString::fromStdString((folder / "roc.pdf").string());
    saveRocPicture(twoMarkers(true), pdf, {.widthMm = 120, .heightMm = 90});
    const std::string command = "pdfinfo '" + (folder / "roc.pdf").string() + "' > '" +
                                (folder / "info.txt").string() + "' 2>/dev/null";
    if (std::system(command.c_str()) == 0) {
        std::ifstream info((folder / "info.txt").string());
        const std::string pages{std::istreambuf_iterator<char>(info), std::istreambuf_iterator<char>()};
        // 120 x 90 mm are 340.2 x 255.1 points; the PDF writer keeps whole points.
        const auto size = pages.find("Page size:");
        ASSERT_NE(size, std::string::npos) << pages;
        double w = 0, h = 0;
        ASSERT_EQ(std::sscanf(pages.c_str() + size, "Page size: %lf x %lf", &w, &h), 2);
        EXPECT_NEAR(w / 72 * 25.4, 120, 0.4);
        EXPECT_NEAR(h / 72 * 25.4, 90, 0.4);
    }
}

TEST(RocPicture, WithoutASizeItKeepsItsEightHundredPixels) {
    test_support::TempFolder folder;
    const QString path = QString::fromStdString((folder / "roc.png").string());
    saveRocPicture(twoMarkers(false), path);
    EXPECT_EQ(QImage(path).size(), QSize(kRocPictureSize, kRocPictureSize));
}

} // namespace
} // namespace cohort
