// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/archive_location.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

TEST(ArchiveLocation, DataFolderFromEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/x", "/home/u", "/data/x/Spinora3/ITEM.DB"},
        {nullptr, "/home/u", "/home/u/.local/share/Spinora3/ITEM.DB"},
        {"", "/home/u", "/home/u/.local/share/Spinora3/ITEM.DB"},
        {"relative/dir", "/home/u", "/home/u/.local/share/Spinora3/ITEM.DB"},
        {"/data/x", nullptr, "/data/x/Spinora3/ITEM.DB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(archivePathFrom(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(none)");
}

TEST(ArchiveLocation, NoFolderAtAllIsAnError) {
    EXPECT_THROW(archivePathFrom(nullptr, nullptr), ArchiveError);
    EXPECT_THROW(archivePathFrom("", ""), ArchiveError);
}

} // namespace
} // namespace csf
