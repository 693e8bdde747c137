// SPDX-License-Identifier: GPL-3.0-or-later
// Reading pasted rows on a worker thread while the window's event loop keeps running, so that a paste
// of any size leaves the window alive: after 100 ms a progress dialog counts the lines read and offers
// Cancel, and the program can be ended meanwhile (the loop ends with the application's).
#pragma once

#include "cohort_stats/core/pasted_rows.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

class QWidget;

struct PasteOutcome {
    bool stopped = false;      // cancelled, or the application is ending: nothing is to be taken
    cohort::PastedRows pasted; // when not stopped
};

// Reads `text` as cohort::readPastedRows does and returns when it is read or stopped.
PasteOutcome readPastedRowsInBackground(std::string text, std::vector<std::size_t> columns,
                                        typed::DigitGrouping grouping, QWidget* parent);

// The progress dialog's label: the lines read of all lines.
QString pasteProgressLabel(std::size_t linesRead, std::size_t lines);
