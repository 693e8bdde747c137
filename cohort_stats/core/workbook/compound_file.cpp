// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/compound_file.h"

#include "cohort_stats/core/workbook/le_bytes.h"

#include <vector>

namespace cohort {
namespace {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kMiniStreamCutoff = 4096;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kHeaderDifatEntries = 109;
constexpr std::uint32_t kIdsPerSector = kSectorSize / 4;

std::uint32_t sectorsFor(std::size_t bytes) {
    return static_cast<std::uint32_t>((bytes + kSectorSize - 1) / kSectorSize);
}

// One 128-byte directory entry.
void directoryEntry(LeBytes& out, std::string_view name, std::uint8_t type, std::uint32_t child,
                    std::uint32_t start, std::uint32_t size) {
    const std::size_t begin = out.size();
    for (char c : name)
        out.u16(static_cast<unsigned char>(c));
    out.u16(0);
    out.zeros(64 - (out.size() - begin));
    out.u16(name.empty() ? 0 : static_cast<std::uint16_t>((name.size() + 1) * 2));
    out.u8(type);
    out.u8(1);      // black in the red-black tree
    out.u32(kFree); // left sibling
    out.u32(kFree); // right sibling
    out.u32(child);
    out.zeros(16 + 4 + 8 + 8); // class id, state bits, creation and modification times
    out.u32(start);
    out.u32(size);
    out.u32(0);
}

} // namespace

std::string compoundFileWithStream(std::string_view streamName, std::string_view stream) {
    std::string body(stream);
    if (body.size() < kMiniStreamCutoff)
        body.resize(kMiniStreamCutoff, '\0');
    const std::uint32_t streamSectors = sectorsFor(body.size());
    const std::uint32_t directorySectors = 1;

    // FAT and DIFAT sectors must also be counted in the FAT: grow until it settles.
    std::uint32_t fatSectors = 1, difatSectors = 0;
    while (true) {
        const std::uint32_t total = streamSectors + directorySectors + fatSectors + difatSectors;
        const std::uint32_t neededFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        const std::uint32_t neededDifat =
            neededFat > kHeaderDifatEntries
                ? (neededFat - kHeaderDifatEntries + kIdsPerSector - 2) / (kIdsPerSector - 1)
                : 0;
        if (neededFat == fatSectors && neededDifat == difatSectors)
            break;
        fatSectors = neededFat;
        difatSectors = neededDifat;
    }
    const std::uint32_t directoryStart = streamSectors;
    const std::uint32_t fatStart = directoryStart + directorySectors;
    const std::uint32_t difatStart = fatStart + fatSectors;

    std::vector<std::uint32_t> fat(static_cast<std::size_t>(fatSectors) * kIdsPerSector, kFree);
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : kEndOfChain;
    fat[directoryStart] = kEndOfChain;
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat[fatStart + i] = kFatSector;
    for (std::uint32_t i = 0; i < difatSectors; ++i)
        fat[difatStart + i] = kDifatSector;

    LeBytes out;
    out.bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    out.zeros(16);   // class id
    out.u16(0x003E); // minor version
    out.u16(0x0003); // major version 3
    out.u16(0xFFFE); // little-endian
    out.u16(9);      // 512-byte sectors
    out.u16(6);      // 64-byte mini sectors
    out.zeros(6);
    out.u32(0); // directory sectors (always 0 in version 3)
    out.u32(fatSectors);
    out.u32(directoryStart);
    out.u32(0); // transaction signature
    out.u32(kMiniStreamCutoff);
    out.u32(kEndOfChain); // no mini FAT
    out.u32(0);
    out.u32(difatSectors ? difatStart : kEndOfChain);
    out.u32(difatSectors);
    for (std::uint32_t i = 0; i < kHeaderDifatEntries; ++i)
        out.u32(i < fatSectors ? fatStart + i : kFree);

    out.bytes(body);
    out.zeros(static_cast<std::size_t>(streamSectors) * kSectorSize - body.size());

    directoryEntry(out, "Root Entry", 5, 1, kEndOfChain, 0);
    directoryEntry(out, streamName, 2, kFree, 0, static_cast<std::uint32_t>(body.size()));
    for (int i = 0; i < 2; ++i)
        directoryEntry(out, "", 0, kFree, 0, 0);

    for (std::uint32_t id : fat)
        out.u32(id);

    // DIFAT sectors: the FAT sector ids beyond the header's 109, 127 per sector plus a link.
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t k = 0; k < kIdsPerSector - 1; ++k) {
            const std::uint32_t index = kHeaderDifatEntries + d * (kIdsPerSector - 1) + k;
            out.u32(index < fatSectors ? fatStart + index : kFree);
        }
        out.u32(d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
    }
    return std::move(out.data);
}

} // namespace cohort
