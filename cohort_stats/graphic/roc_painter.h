// SPDX-License-Identifier: GPL-3.0-or-later
// The ROC curve of a marker drawn with QPainter, for the statistics page and its saved pictures: frame,
// axes (1 - specificity across, sensitivity up) with ticks, the diagonal of chance, the curve, the
// Youden point and the cut-off point marked, and the AUC with its interval in the lower right corner.
#pragma once

#include "cohort_stats/statistics/cohort_statistics.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace cohort {

// The size of a saved ROC picture in pixels (PNG) or points (PDF, SVG) when none is chosen.
inline constexpr int kRocPictureSize = 800;

// What a saved picture looks like: its size on paper, the resolution of raster formats, and whether the
// band of the sensitivity's interval is drawn around the curve.
struct RocPicture {
    double widthMm = 0, heightMm = 0; // 0: kRocPictureSize pixels or points square
    int dotsPerInch = 0;              // of PNG and TIFF (300 or 600 for a journal); 0: 96
    bool sensitivityBand = false;
};

// Draws into `area` of `painter`: the curve of `statistics.accuracy` and, where the other marker was
// compared on the same cases, its curve dashed, with a legend naming the groups and both AUCs; without
// an accuracy, the frame, the diagonal and the reason in its place.
void paintRoc(QPainter& painter, const QRectF& area, const cohort_stats::CohortStatistics& statistics,
              bool sensitivityBand = false);

// Saves the picture in the format of the extension of `path` (".png", ".tif", ".tiff", ".svg", ".pdf",
// any letter case), complete or not at all. Throws std::runtime_error naming the file for another
// extension or a failed write.
void saveRocPicture(const cohort_stats::CohortStatistics& statistics, const QString& path,
                    const RocPicture& picture = {});

} // namespace cohort
