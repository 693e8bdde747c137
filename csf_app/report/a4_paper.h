// SPDX-License-Identifier: GPL-3.0-or-later
// The size of the report's own pages: A4 in points.
#pragma once

namespace report {

inline constexpr double kA4Width = 595.28; // points
inline constexpr double kA4Height = 841.89;

} // namespace report
