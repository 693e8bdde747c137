// SPDX-License-Identifier: GPL-3.0-or-later
// The XML of XLSX and ODS workbooks, mutated as plain text: the input is split into
// parts at "\n--\n" and packed into an uncompressed ZIP, so the fuzzer works on the
// XML rather than on deflate streams. The first byte picks XLSX (even) or ODS (odd).
//   XLSX parts: xl/worksheets/sheet1.xml, xl/sharedStrings.xml, xl/workbook.xml,
//               xl/_rels/workbook.xml.rels (defaults for missing ones)
//   ODS parts:  content.xml
#include "fuzz/read_all.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

void put16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A ZIP of stored (uncompressed) entries.
std::string storedZip(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string out, directory;
    for (const auto& file : files) {
        const std::string& name = file.first;
        const std::string& data = file.second;
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        const auto offset = static_cast<std::uint32_t>(out.size());
        auto header = [&](std::string& to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(to, 20);
            put16(to, 20);
            put16(to, 0);
            put16(to, 0); // stored
            put32(to, 0); // time and date
            put32(to, crc);
            put32(to, static_cast<std::uint32_t>(data.size()));
            put32(to, static_cast<std::uint32_t>(data.size()));
            put16(to, static_cast<unsigned>(name.size()));
            put16(to, 0);
            if (central) {
                put16(to, 0);
                put16(to, 0);
                put16(to, 0);
                put32(to, 0);
                put32(to, offset);
            }
            to += name;
        };
        header(out, false);
        out += data;
        header(directory, true);
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, static_cast<unsigned>(files.size()));
    put16(out, static_cast<unsigned>(files.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

const char* kWorkbook =
    "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char* kRelationships =
    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>"
    "</Relationships>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const bool ods = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\n--\n", start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 4;
    }
    std::vector<std::pair<std::string, std::string>> files;
    if (ods) {
        files = {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", parts[0]}};
    } else {
        parts.resize(4);
        files = {{"xl/worksheets/sheet1.xml", parts[0]},
                 {"xl/sharedStrings.xml", parts[1]},
                 {"xl/workbook.xml", parts[2].empty() ? kWorkbook : parts[2]},
                 {"xl/_rels/workbook.xml.rels", parts[3].empty() ? kRelationships : parts[3]}};
    }
    readWholeWorkbook(storedZip(files), ods ? "fuzz.ods" : "fuzz.xlsx");
    return 0;
}
