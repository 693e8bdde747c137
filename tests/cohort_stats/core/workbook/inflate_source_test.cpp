// SPDX-License-Identifier: GPL-3.0-or-later
// The deflate path of ZIP parts against zlib: whole streams in any piece size, and every way a
// stream can disagree with the archive's directory.
#include "cohort_stats/core/workbook/inflate_source.h"
#include "cohort_stats/core/workbook/workbook.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>

namespace cohort {
namespace {

// A raw deflate stream (no zlib or gzip wrapper), as ZIP stores it.
std::string deflateRaw(const std::string& text) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::uint32_t crcOf(const std::string& text) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// Reads the whole source `piece` bytes at a time.
std::string readAll(ByteSource& source, std::size_t piece) {
    std::string out;
    std::string buffer(piece, '\0');
    while (const std::size_t n = source.read(buffer.data(), piece))
        out.append(buffer, 0, n);
    return out;
}

std::string sampleText() {
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text +=
            "<row r=\"" + std::to_string(i) + "\"><c><v>" + std::to_string(i * 37 % 1009) + "</v></c></row>";
    return text;
}

TEST(InflateSource, GivesTheTextInAnyPieceSize) {
    for (const std::string& text : {std::string(), std::string("x"), sampleText()}) {
        const std::string raw = deflateRaw(text);
        for (std::size_t piece : {1u, 7u, 65536u, 1u << 20}) {
            InflateSource source(std::make_unique<MemorySource>(raw), text.size(), crcOf(text), "book.xlsx");
            EXPECT_EQ(readAll(source, piece), text) << "size " << text.size() << ", pieces of " << piece;
            EXPECT_EQ(source.read(nullptr, 1), 0u); // stays at its end
        }
    }
}

TEST(InflateSource, StreamsThatDisagreeWithTheDirectoryAreRefused) {
    const std::string text = sampleText();
    const std::string raw = deflateRaw(text);
    std::string flipped = raw;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    const struct {
        const char* name;
        std::string raw;
        std::uint64_t size;
        std::uint32_t crc;
        const char* reason;
    } cases[] = {
        {"wrong CRC", raw, text.size(), crcOf(text) ^ 1u, "CRC error"},
        {"shorter than the directory says", raw, text.size() + 1, crcOf(text), "size differs"},
        {"longer than the directory says", raw, text.size() - 1, crcOf(text), "size differs"},
        {"cut in half", raw.substr(0, raw.size() / 2), text.size(), crcOf(text), "ends early"},
        {"no data at all", "", text.size(), crcOf(text), "ends early"},
        {"not deflate data", std::string(64, '\xff'), text.size(), crcOf(text), "invalid deflate data"},
        {"one bit changed", flipped, text.size(), crcOf(text), "damaged ZIP part"},
    };
    for (const auto& c : cases) {
        InflateSource source(std::make_unique<MemorySource>(c.raw), c.size, c.crc, "book.xlsx");
        try {
            readAll(source, 65536);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const WorkbookError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("book.xlsx: damaged ZIP part"), std::string::npos)
                << c.name << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        }
    }
}

} // namespace
} // namespace cohort
