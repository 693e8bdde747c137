// SPDX-License-Identifier: GPL-3.0-or-later
#include "packaging/program_info/system_folder.h"

#include <algorithm>
#include <array>

namespace program_info {

namespace {

const std::array<std::filesystem::path, 2> kSystemFolders{"/usr", "/opt"};

bool liesIn(const std::filesystem::path& folder, const std::filesystem::path& root) {
    return std::mismatch(root.begin(), root.end(), folder.begin(), folder.end()).first == root.end();
}

} // namespace

bool isSystemFolder(const std::filesystem::path& folder) {
    const std::filesystem::path normal = folder.lexically_normal();
    return std::any_of(kSystemFolders.begin(), kSystemFolders.end(),
                       [&](const std::filesystem::path& root) { return liesIn(normal, root); });
}

} // namespace program_info
