// SPDX-License-Identifier: GPL-3.0-or-later
// Compound files whose directory has an absurd shape: a chain of tens of thousands of sibling
// entries, a loop, or a chain just long enough to be real. Each is read or refused cleanly.
#include "cohort_stats/core/workbook/le_bytes.h"
#include "tests/cohort_stats/core/workbook/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace cohort {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;

struct Entry {
    std::string name;
    std::uint8_t type; // 5 root, 2 stream
    std::uint32_t left = kNone, right = kNone, child = kNone;
    std::uint32_t start = kEnd, size = 0;
};

// A version-3 compound file: one stream of 4096 bytes in sectors 0 to 7, then the directory
// sectors, then the allocation table (at most 109 sectors, named in the header).
std::string compoundFile(const std::vector<Entry>& entries, const std::string& stream) {
    const std::uint32_t streamSectors = 8, directorySectors = std::uint32_t(entries.size() + 3) / 4;
    const std::uint32_t fatSectors = (streamSectors + directorySectors + 128) / 127;
    const std::uint32_t directoryStart = streamSectors, fatStart = directoryStart + directorySectors;
    std::vector<std::uint32_t> fat(fatSectors * 128, kNone);
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? i + 1 : kEnd;
    for (std::uint32_t i = 0; i < directorySectors; ++i)
        fat[directoryStart + i] = i + 1 < directorySectors ? directoryStart + i + 1 : kEnd;
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        fat[fatStart + i] = 0xFFFFFFFD;

    LeBytes out;
    out.bytes(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    out.zeros(16);
    for (std::uint16_t v : {0x3E, 3, 0xFFFE, 9, 6})
        out.u16(v);
    out.zeros(10);
    for (std::uint32_t v : {fatSectors, directoryStart, 0u, 4096u, kEnd, 0u, kEnd, 0u})
        out.u32(v);
    for (std::uint32_t i = 0; i < 109; ++i)
        out.u32(i < fatSectors ? fatStart + i : kNone);
    std::string body = stream;
    body.resize(4096, '\0');
    out.bytes(body);
    for (std::size_t i = 0; i < directorySectors * 4; ++i) {
        const Entry e = i < entries.size() ? entries[i] : Entry{"", 0};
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

// A BIFF8 workbook stream with one empty worksheet.
std::string workbookStream() {
    LeBytes s;
    auto record = [&](std::uint16_t type, const std::string& data) {
        s.u16(type);
        s.u16(static_cast<std::uint16_t>(data.size()));
        s.bytes(data);
    };
    auto bof = [](std::uint16_t substream) {
        LeBytes data;
        data.u16(0x0600);
        data.u16(substream);
        data.zeros(12);
        return data.data;
    };
    record(0x0809, bof(5));
    LeBytes boundSheet;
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
std::string chainOfSiblings(std::size_t siblings, const std::function<void(std::vector<Entry>&)>& link = {}) {
    std::vector<Entry> entries{{"Root Entry", 5, kNone, kNone, 1}};
    for (std::size_t i = 1; i <= siblings; ++i)
        entries.push_back({i == siblings ? "Workbook" : "s" + std::to_string(i), 2, kNone,
                           i < siblings ? std::uint32_t(i + 1) : kNone, kNone, 0, 0});
    entries.back().size = 4096;
    if (link)
        link(entries);
    return compoundFile(entries, workbookStream());
}

// Sibling i (from 1) gets siblings 2i and 2i + 1 as its left and right: 15 levels for 20 000.
void balanced(std::vector<Entry>& entries) {
    const std::size_t count = entries.size() - 1;
    for (std::size_t i = 1; i <= count; ++i) {
        entries[i].left = 2 * i <= count ? std::uint32_t(2 * i) : kNone;
        entries[i].right = 2 * i + 1 <= count ? std::uint32_t(2 * i + 1) : kNone;
    }
}

TEST(CompoundDirectory, AbsurdShapesAreRefusedAndRealOnesRead) {
    struct Case {
        const char* what;
        std::string file;
        const char* refusal; // nullptr: the workbook is read
    };
    const Case cases[] = {
        {"a chain of 40 000 siblings", chainOfSiblings(40000), "its directory is nested more than"},
        {"a chain of 2000 siblings", chainOfSiblings(2000), "its directory is nested more than"},
        {"a balanced tree of 20 000 siblings", chainOfSiblings(20000, balanced),
         "its directory holds more than"},
        {"a loop", chainOfSiblings(5, [](auto& e) { e[3].right = 2; }), "its directory loops"},
        {"a child pointing at the root", chainOfSiblings(3, [](auto& e) { e[2].child = 0; }),
         "its directory loops"},
        {"a chain of 300 siblings", chainOfSiblings(300), nullptr},
        {"one stream", chainOfSiblings(1), nullptr},
    };
    for (const Case& c : cases) {
        try {
            const auto workbook = openWorkbook(c.file, "shape.xls");
            EXPECT_EQ(c.refusal, nullptr) << c.what << " was read";
            EXPECT_EQ(workbook->sheetNames(), std::vector<std::string>{"S"}) << c.what;
        } catch (const WorkbookError& e) {
            ASSERT_NE(c.refusal, nullptr) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("shape.xls: ", 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace cohort
