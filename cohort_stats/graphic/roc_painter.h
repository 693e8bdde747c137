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

// The size of a saved ROC picture in pixels (PNG) or points (PDF, SVG).
inline constexpr int kRocPictureSize = 800;

// Draws into `area` of `painter`: the curve of `statistics.accuracy`, or, without one, the frame, the
// diagonal and the reason in its place.
void paintRoc(QPainter& painter, const QRectF& area, const cohort_stats::CohortStatistics& statistics);

// Saves the picture in the format of the extension of `path` (".png", ".svg", ".pdf", any letter case),
// complete or not at all. Throws std::runtime_error naming the file for another extension or a failed
// write.
void saveRocPicture(const cohort_stats::CohortStatistics& statistics, const QString& path);

} // namespace cohort
