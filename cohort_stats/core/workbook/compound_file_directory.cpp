// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/compound_file_directory.h"

#include <array>
#include <utility>
#include <vector>

namespace cohort {
namespace {

constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatSectors = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
// Spreadsheet programs write sectors of 512 or 4096 bytes. The container library also takes
// sectors of 128 KiB to 1 GiB, whose directories it would walk unchecked: those are refused.
constexpr unsigned kMinSectorShift = 7, kMaxSectorShift = 16;

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

struct Links {
    std::uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
};

class Container {
public:
    Container(std::uint64_t fileSize, const ReadAt& readAt) : fileSize_(fileSize), readAt_(readAt) {}

    bool readHeader() {
        if (fileSize_ < kHeaderSize || !readAt_(0, kHeaderSize, header_.data()))
            return false;
        if (!usualSectorSize())
            return true;
        sectorSize_ = std::size_t{1} << sectorShift();
        sectors_ = fileSize_ / sectorSize_ - (fileSize_ >= sectorSize_ ? 1 : 0);
        return readFatSectors();
    }

    unsigned sectorShift() const { return header_[0x1E] | (header_[0x1F] << 8); }
    bool usualSectorSize() const {
        return sectorShift() >= kMinSectorShift && sectorShift() <= kMaxSectorShift;
    }

    std::uint32_t firstDirectorySector() const { return le32(&header_[0x30]); }
    std::size_t sectorSize() const { return sectorSize_; }
    std::uint64_t sectors() const { return sectors_; }

    bool regular(std::uint32_t sector) const { return sector <= kLastRegularSector && sector < sectors_; }

    bool readSector(std::uint32_t sector, std::size_t at, std::size_t size, unsigned char* out) const {
        return regular(sector) && readAt_((std::uint64_t{sector} + 1) * sectorSize_ + at, size, out);
    }

    // The sector after `sector` in its chain, or nothing at the chain's end or on damage.
    std::optional<std::uint32_t> nextSector(std::uint32_t sector) const {
        const std::size_t perSector = sectorSize_ / 4;
        const std::size_t fatIndex = sector / perSector;
        unsigned char bytes[4];
        if (fatIndex >= fat_.size() || !readSector(fat_[fatIndex], sector % perSector * 4, 4, bytes))
            return std::nullopt;
        const std::uint32_t next = le32(bytes);
        if (!regular(next))
            return std::nullopt;
        return next;
    }

private:
    // The sectors of the allocation table: up to 109 named in the header, the rest in the
    // chain of DIFAT sectors, each naming (sector size / 4 - 1) of them and the next DIFAT sector.
    bool readFatSectors() {
        const std::uint64_t count = std::min<std::uint64_t>(le32(&header_[0x2C]), sectors_);
        for (std::size_t i = 0; i < kHeaderFatSectors && fat_.size() < count; ++i)
            fat_.push_back(le32(&header_[0x4C + 4 * i]));
        std::vector<unsigned char> difat(sectorSize_);
        std::uint32_t sector = le32(&header_[0x44]);
        for (std::uint64_t steps = 0; fat_.size() < count && steps < sectors_; ++steps) {
            if (!readSector(sector, 0, sectorSize_, difat.data()))
                return true;
            for (std::size_t at = 0; at + 4 < sectorSize_ && fat_.size() < count; at += 4)
                fat_.push_back(le32(&difat[at]));
            sector = le32(&difat[sectorSize_ - 4]);
        }
        return true;
    }

    std::uint64_t fileSize_;
    const ReadAt& readAt_;
    std::array<unsigned char, kHeaderSize> header_{};
    std::size_t sectorSize_ = 512;
    std::uint64_t sectors_ = 0;
    std::vector<std::uint32_t> fat_;
};

// The links of every directory entry, following the directory's chain of sectors; nothing
// when the chain comes back to a sector it has passed.
std::optional<std::vector<Links>> directoryLinks(const Container& file) {
    std::vector<Links> entries;
    std::vector<unsigned char> sector(file.sectorSize());
    std::optional<std::uint32_t> at = file.firstDirectorySector();
    for (std::uint64_t steps = 0; at && file.readSector(*at, 0, sector.size(), sector.data()); ++steps) {
        if (steps >= file.sectors())
            return std::nullopt;
        for (std::size_t e = 0; e + kEntrySize <= sector.size(); e += kEntrySize)
            entries.push_back({le32(&sector[e + 0x44]), le32(&sector[e + 0x48]), le32(&sector[e + 0x4C])});
        at = file.nextSector(*at);
    }
    return entries;
}

} // namespace

std::optional<std::string> compoundDirectoryFault(std::uint64_t fileSize, const ReadAt& readAt) {
    Container file(fileSize, readAt);
    if (!file.readHeader())
        return std::nullopt;
    if (!file.usualSectorSize())
        return "sectors of 2^" + std::to_string(file.sectorShift()) +
               " bytes, a size no spreadsheet program writes";
    const std::optional<std::vector<Links>> entries = directoryLinks(file);
    if (!entries)
        return "its directory loops back on itself";
    if (entries->empty())
        return std::nullopt;
    std::vector<bool> seen(entries->size());
    std::vector<std::pair<std::uint32_t, std::size_t>> pending{{0, 0}}; // entry, links from the root
    std::size_t reached = 0;
    while (!pending.empty()) {
        const auto [id, depth] = pending.back();
        pending.pop_back();
        if (id >= entries->size())
            continue;
        if (seen[id])
            return "its directory loops back on itself";
        seen[id] = true;
        if (++reached > kMaxDirectoryEntries)
            return "its directory holds more than " + std::to_string(kMaxDirectoryEntries) + " entries";
        if (depth > kMaxDirectoryDepth)
            return "its directory is nested more than " + std::to_string(kMaxDirectoryDepth) + " levels deep";
        const Links& links = (*entries)[id];
        for (std::uint32_t next : {links.left, links.right, links.child})
            if (next != kNoEntry)
                pending.emplace_back(next, depth + 1);
    }
    return std::nullopt;
}

} // namespace cohort
