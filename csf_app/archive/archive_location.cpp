// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_location.h"

#include "csf_app/archive/archive_error.h"

#include <cstdlib>

namespace csf {

std::filesystem::path archivePathFrom(const char* xdgDataHome, const char* home) {
    std::filesystem::path dataHome;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        dataHome = xdgDataHome;
    else if (home && *home)
        dataHome = std::filesystem::path(home) / ".local" / "share";
    else
        throw ArchiveError(
            "Cannot find a folder for the archive ITEM.DB: neither XDG_DATA_HOME nor HOME is set.");
    return dataHome / "Spinora3" / "ITEM.DB";
}

std::filesystem::path defaultArchivePath() {
    return archivePathFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

} // namespace csf
