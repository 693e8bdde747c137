// SPDX-License-Identifier: GPL-3.0-or-later
// Where the archive file ITEM.DB lives: the CSF app's folder in the user's data folder.
#pragma once

#include <filesystem>

namespace csf {

// $XDG_DATA_HOME/Spinora3/ITEM.DB when XDG_DATA_HOME is an absolute path, otherwise
// $HOME/.local/share/Spinora3/ITEM.DB. Either argument may be null or empty.
// Throws ArchiveError when neither gives a folder.
std::filesystem::path archivePathFrom(const char* xdgDataHome, const char* home);

// archivePathFrom() with the values of the process environment.
std::filesystem::path defaultArchivePath();

} // namespace csf
