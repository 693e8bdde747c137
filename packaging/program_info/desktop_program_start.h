// SPDX-License-Identifier: GPL-3.0-or-later
// The first step of both desktop programs, before a QApplication exists: "--version" and "--help"
// are answered without a display or a data folder, so that the manual pages can be made from them
// at build time.
#pragma once

#include <string_view>

namespace program_info {

// When the arguments ask for "--version", prints the version line of `program`; else, when they ask
// for "--help", prints `usage`; then answers false, and the program ends at once. Otherwise readies
// the process for the window and answers true: a write past the file-size limit then fails (EFBIG)
// and is reported like any failed write, instead of SIGXFSZ ending the program.
bool startDesktopProgram(int argc, const char* const* argv, std::string_view program, std::string_view usage);

} // namespace program_info
