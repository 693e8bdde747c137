// SPDX-License-Identifier: GPL-3.0-or-later
// Reading one value of a settings file (the INI text of ~/.config/Spinora3/Spinora3.conf) as the
// plain string it stands for. A laboratory's name and address hold commas, quotes, umlauts and
// "=", which a list-minded INI reader would split or strip: here the whole rest of the line after
// the first "=" is the value. The escapes and the enclosing quotes the program's own settings
// writer adds are undone, so a value written by it reads back unchanged:
//   labName=Institut für Laboratoriumsmedizin, Klinikum Musterstadt   (taken as it stands)
//   labName="Klinik \"Nord\", Labor"                                 (quoted: Klinik "Nord", Labor)
//   labAddress=Hauptstraße 5\n12345 Musterstadt                       (\n: a line break)
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace report {

// The value of `key` in the section `section` ("[report]"), both compared without regard to
// case; the last line of the key counts. Nothing when the file holds no such line.
std::optional<std::string> settingsValue(std::string_view fileText, std::string_view section,
                                         std::string_view key);

} // namespace report
