// SPDX-License-Identifier: GPL-3.0-or-later
// Lines for a terminal: texts from files (sheet names, cell texts, file names) may hold control
// characters that a terminal would obey (ESC starts an escape sequence, BEL rings, CR overwrites
// the line). The command-line tools print every line through here, so such characters are shown
// as escapes and never reach the terminal.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace console_text {

// `text` with each control character (U+0000 to U+001F, U+007F, U+0080 to U+009F) written as
// "\x1B" or "\u009B", and each byte that begins no UTF-8 character as "\xFF"; the rest unchanged.
std::string printable(std::string_view text);

// Writes printable(line) and a line break.
void writeLine(std::ostream& out, std::string_view line);

} // namespace console_text
