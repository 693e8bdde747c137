// SPDX-License-Identifier: GPL-3.0-or-later
// Compound files built entry by entry, with any sector size, so that tests can give a reader
// directories of absurd shape: shared by the workbook tests and the vexa-batch tests.
#pragma once

#include "cohort_stats/core/workbook/le_bytes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

inline constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;

struct DirectoryEntry {
    std::string name;
    std::uint8_t type; // 5 root, 2 stream
    std::uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
    std::uint32_t start = kEndOfChain, size = 0;
};

// A compound file with sectors of 2^sectorShift bytes: one stream of 4096 bytes from sector 0,
// then the directory sectors, then the allocation table (at most 109 sectors, named in the
// header). The header fills the first sector.
inline std::string compoundFile(const std::vector<DirectoryEntry>& entries, const std::string& stream,
                                unsigned sectorShift = 9) {
    const std::uint32_t sectorSize = 1u << sectorShift, entriesPerSector = sectorSize / 128;
    const std::uint32_t idsPerSector = sectorSize / 4;
    const std::uint32_t streamSectors = (4096 + sectorSize - 1) / sectorSize;
    const auto directorySectors = std::uint32_t((entries.size() + entriesPerSector - 1) / entriesPerSector);
    const std::uint32_t fatSectors = (streamSectors + directorySectors + idsPerSector) / (idsPerSector - 1);
    const std::uint32_t directoryStart = streamSectors, fatStart = directoryStart + directorySectors;
    std::vector<std::uint32_t> fat(std::size_t{fatSectors} * idsPerSector, kNoEntry);
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : kEndOfChain;
    for (std::uint32_t i = 0; i < directorySectors; ++i)
        fat[directoryStart + i] = i + 1 < directorySectors ? directoryStart + i + 1 : kEndOfChain;
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat[fatStart + i] = 0xFFFFFFFD;

    cohort::LeBytes out;
    out.bytes(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    out.zeros(16);
    for (unsigned v : {0x3Eu, sectorShift == 9 ? 3u : 4u, 0xFFFEu, sectorShift, 6u})
        out.u16(static_cast<std::uint16_t>(v));
    out.zeros(10);
    for (std::uint32_t v : {fatSectors, directoryStart, 0u, 4096u, kEndOfChain, 0u, kEndOfChain, 0u})
        out.u32(v);
    for (std::uint32_t i = 0; i < 109; ++i)
        out.u32(i < fatSectors ? fatStart + i : kNoEntry);
    out.zeros(sectorSize - out.size());
    std::string body = stream;
    body.resize(std::size_t{streamSectors} * sectorSize, '\0');
    out.bytes(body);
    for (std::size_t i = 0; i < std::size_t{directorySectors} * entriesPerSector; ++i) {
        const DirectoryEntry e = i < entries.size() ? entries[i] : DirectoryEntry{"", 0};
        const std::size_t begin = out.size();
        for (char c : e.name)
            out.u16(static_cast<unsigned char>(c));
        out.zeros(64 - (out.size() - begin));
        out.u16(e.name.empty() ? 0 : std::uint16_t((e.name.size() + 1) * 2));
        out.u8(e.type);
        out.u8(1);
        for (std::uint32_t v : {e.left, e.right, e.child})
            out.u32(v);
        out.zeros(36);
        for (std::uint32_t v : {e.start, e.size, 0u})
            out.u32(v);
    }
    for (std::uint32_t id : fat)
        out.u32(id);
    return out.data;
}

// A BIFF8 workbook stream with one empty worksheet named "S".
inline std::string emptyWorkbookStream() {
    cohort::LeBytes s;
    auto record = [&](std::uint16_t type, const std::string& data) {
        s.u16(type);
        s.u16(static_cast<std::uint16_t>(data.size()));
        s.bytes(data);
    };
    auto bof = [](std::uint16_t substream) {
        cohort::LeBytes data;
        data.u16(0x0600);
        data.u16(substream);
        data.zeros(12);
        return data.data;
    };
    record(0x0809, bof(5));
    cohort::LeBytes boundSheet;
    boundSheet.u32(20 + 13 + 4); // after BOF, this BOUNDSHEET and EOF
    boundSheet.zeros(2);
    boundSheet.bytes(std::string("\x01\x00S", 3));
    record(0x0085, boundSheet.data);
    record(0x000A, "");
    record(0x0809, bof(0x10));
    record(0x000A, "");
    return s.data;
}

// The root, then `siblings` streams chained by their right sibling links, the last of them
// the workbook; `link` may change the links.
inline std::string chainOfSiblings(std::size_t siblings,
                                   const std::function<void(std::vector<DirectoryEntry>&)>& link = {},
                                   unsigned sectorShift = 9) {
    std::vector<DirectoryEntry> entries{{"Root Entry", 5, kNoEntry, kNoEntry, 1}};
    for (std::size_t i = 1; i <= siblings; ++i)
        entries.push_back({i == siblings ? "Workbook" : "s" + std::to_string(i), 2, kNoEntry,
                           i < siblings ? std::uint32_t(i + 1) : kNoEntry, kNoEntry, 0, 0});
    entries.back().size = 4096;
    if (link)
        link(entries);
    return compoundFile(entries, emptyWorkbookStream(), sectorShift);
}

} // namespace test_support
