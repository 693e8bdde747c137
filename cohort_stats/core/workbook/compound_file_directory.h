// SPDX-License-Identifier: GPL-3.0-or-later
// A walk over the directory of a compound file that needs no recursion: the directory is a
// tree of entries linked by left sibling, right sibling and child ids, and a hostile file can
// make it a chain of any length or a loop. Checking its shape first keeps such a directory
// away from readers that walk it recursively.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cohort {

// Reads `size` bytes at `offset` of the file into `out`; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t size, unsigned char* out)>;

inline constexpr std::size_t kMaxDirectoryEntries = 16384; // reachable entries
inline constexpr std::size_t kMaxDirectoryDepth = 1024;    // links from the root entry

// Why the directory of the compound file of `fileSize` bytes must not be walked ("its directory
// loops back on itself", "sectors of 2^20 bytes, ..."), or nothing when its shape is sound. Parts that cannot
// be read are passed over: the container reader reports those as damage.
std::optional<std::string> compoundDirectoryFault(std::uint64_t fileSize, const ReadAt& readAt);

} // namespace cohort
