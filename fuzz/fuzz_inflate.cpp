// SPDX-License-Identifier: GPL-3.0-or-later
// Inflating ZIP parts (ISA-L through InflateSource) against zlib on the same raw deflate bytes,
// read in large and in tiny pieces: where zlib gives a text, InflateSource gives the same text
// when told that text's size and CRC-32; where zlib refuses the stream, InflateSource refuses it.
#include "cohort_stats/core/workbook/inflate_source.h"
#include "cohort_stats/core/workbook/workbook.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kMaxText = 1 << 18;
// A size no stream here can reach: where zlib refuses, only a refusal by InflateSource fits.
constexpr std::uint64_t kNoSize = ~std::uint64_t{0};

// zlib's reading of a raw deflate stream; nothing when it is damaged, unfinished or too long.
std::optional<std::string> zlibInflate(const std::string& raw) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        std::abort();
    std::string text(kMaxText, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(text.data());
    z.avail_out = static_cast<uInt>(text.size());
    const int result = inflate(&z, Z_FINISH);
    text.resize(z.total_out);
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return text;
}

// InflateSource's reading, or nothing when it refuses.
std::optional<std::string> oursInflate(const std::string& raw, std::uint64_t size, std::uint32_t crc,
                                       std::size_t piece) {
    cohort::InflateSource source(std::make_unique<cohort::MemorySource>(raw), size, crc, "fuzz");
    std::string text;
    std::string buffer(piece, '\0');
    try {
        while (const std::size_t n = source.read(buffer.data(), piece)) {
            text.append(buffer, 0, n);
            if (text.size() > kMaxText)
                return std::nullopt;
        }
    } catch (const cohort::WorkbookError&) {
        return std::nullopt;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> expected = zlibInflate(raw);
    if (expected && expected->size() == kMaxText)
        return 0; // too long for zlib's buffer here: no verdict
    const std::uint32_t crc =
        expected ? static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(expected->data()),
                                                    static_cast<uInt>(expected->size())))
                 : 0;
    for (const std::size_t piece : {std::size_t{1} << 16, std::size_t{5}}) {
        const std::optional<std::string> ours =
            oursInflate(raw, expected ? expected->size() : kNoSize, crc, piece);
        if (expected ? ours != expected : ours.has_value())
            std::abort();
    }
    return 0;
}
