// SPDX-License-Identifier: GPL-3.0-or-later
// XLS (Excel 97-2003) output: a BIFF8 workbook stream in a compound file. Texts go into
// the shared string table (an empty text is a blank cell), numbers into NUMBER records with a number format
// per decimal count, Booleans into BOOLERR records. BIFF8 formulas are not compiled: a formula cell is
// written as its cached number.
#include "cohort_stats/core/workbook/biff_records.h"
#include "cohort_stats/core/workbook/compound_file.h"
#include "cohort_stats/core/workbook/le_bytes.h"
#include "cohort_stats/core/workbook/temporary_output.h"
#include "cohort_stats/core/workbook/writers.h"
#include "utf8/utf8.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace cohort {
namespace {

constexpr std::uint32_t kMaxRows = 65536;
constexpr std::uint32_t kMaxColumns = 256;
constexpr std::size_t kMaxText = 32767;
constexpr std::size_t kMaxRecord = 8224;
constexpr std::uint16_t kStyleXfCount = 15;
constexpr std::uint16_t kDefaultXf = 15;
constexpr std::uint16_t kFirstCustomFormat = 164;

// UTF-8 to UTF-16; each byte that begins no character becomes U+FFFD.
std::u16string utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Decoded decoded = utf8::decode(text.substr(i));
        char32_t code = decoded.codePoint;
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += decoded.length;
    }
    return out;
}

// Sheet names compare without regard to case (ASCII letters).
bool sameLetters(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

void record(LeBytes& out, BiffRecord type, const LeBytes& body) {
    out.u16(static_cast<std::uint16_t>(type));
    out.u16(static_cast<std::uint16_t>(body.size()));
    out.bytes(body.data);
}

void bof(LeBytes& out, std::uint16_t kind) {
    LeBytes body;
    body.u16(0x0600); // BIFF8
    body.u16(kind);
    body.u16(0x0DBB);
    body.u16(0x07CC);
    body.u32(0);
    body.u32(6);
    record(out, BiffRecord::Bof, body);
}

void xf(LeBytes& out, std::uint16_t format, bool style) {
    LeBytes body;
    body.u16(0); // font
    body.u16(format);
    body.u16(style ? 0xFFF5 : 0x0001); // locked; style XF or cell XF with parent 0
    body.u8(0x20);                     // aligned to the bottom
    body.u8(0);
    body.u8(0);
    body.u8(style || format == 0 ? 0 : 0x04); // the cell XF carries its own number format
    body.u32(0);                              // no borders
    body.u32(0);
    body.u16(64 | (65 << 7)); // default pattern colours
    record(out, BiffRecord::Xf, body);
}

class XlsWriter : public WorkbookWriter {
public:
    explicit XlsWriter(std::filesystem::path target) : target_(std::move(target)) {}

    void addSheet(std::string_view name) override {
        const std::u16string text = utf16(name);
        if (text.empty() || text.size() > 31 || text.find_first_of(u"[]:*?/\\") != text.npos)
            fail("the worksheet name \"" + std::string(name) + "\" is not allowed");
        for (const Sheet& other : sheets_)
            if (sameLetters(other.name, text))
                fail("the worksheet name \"" + std::string(name) + "\" is used twice");
        sheets_.push_back(Sheet{text, {}, 0, 0});
    }

    void writeText(std::uint32_t row, std::uint16_t col, std::string_view text) override {
        if (text.empty()) {
            // An empty string in the string table makes some readers drop the whole
            // workbook; an empty text is a blank cell.
            record(sheet().cells, BiffRecord::Blank, cellHeader(row, col, kDefaultXf));
            return;
        }
        std::u16string value = utf16(text);
        if (value.size() > kMaxText)
            fail("a text is longer than 32767 characters");
        auto [it, added] = sstIndex_.try_emplace(value, static_cast<std::uint32_t>(sst_.size()));
        if (added)
            sst_.push_back(std::move(value));
        ++sstTotal_;
        LeBytes body = cellHeader(row, col, kDefaultXf);
        body.u32(it->second);
        record(sheet().cells, BiffRecord::LabelSst, body);
    }

    void writeNumber(std::uint32_t row, std::uint16_t col, double value, int decimals) override {
        requireFiniteNumber(value, row, col);
        LeBytes body = cellHeader(row, col, xfFor(decimals));
        body.f64(value);
        record(sheet().cells, BiffRecord::Number, body);
    }

    void writeBoolean(std::uint32_t row, std::uint16_t col, bool value) override {
        LeBytes body = cellHeader(row, col, kDefaultXf);
        body.u8(value ? 1 : 0);
        body.u8(0); // a Boolean, not an error code
        record(sheet().cells, BiffRecord::BoolErr, body);
    }

    void writeFormula(std::uint32_t row, std::uint16_t col, std::string_view, double cachedValue) override {
        writeNumber(row, col, cachedValue, -1);
    }

    void save() override {
        if (sheets_.empty())
            addSheet("Sheet1");
        TemporaryOutput output(target_);
        output.write(compoundFileWithStream("Workbook", workbookStream()));
        output.commit();
    }

private:
    struct Sheet {
        std::u16string name;
        LeBytes cells;
        std::uint32_t rows = 0;    // last row + 1
        std::uint16_t columns = 0; // last column + 1
    };

    Sheet& sheet() {
        if (sheets_.empty())
            addSheet("Sheet1");
        return sheets_.back();
    }

    LeBytes cellHeader(std::uint32_t row, std::uint16_t col, std::uint16_t xfIndex) {
        if (row >= kMaxRows || col >= kMaxColumns)
            fail("an Excel 97-2003 worksheet holds at most 65536 rows and 256 columns");
        Sheet& s = sheet();
        s.rows = std::max(s.rows, row + 1);
        s.columns = std::max<std::uint16_t>(s.columns, static_cast<std::uint16_t>(col + 1));
        LeBytes body;
        body.u16(static_cast<std::uint16_t>(row));
        body.u16(col);
        body.u16(xfIndex);
        return body;
    }

    // The cell XF for a number shown with `decimals` places (General when negative).
    std::uint16_t xfFor(int decimals) {
        if (decimals < 0)
            return kDefaultXf;
        decimals = std::min(decimals, 15);
        const auto found = xfByDecimals_.find(decimals);
        if (found != xfByDecimals_.end())
            return found->second;
        const auto index = static_cast<std::uint16_t>(kDefaultXf + 1 + xfByDecimals_.size());
        xfByDecimals_[decimals] = index;
        cellXfDecimals_.push_back(decimals);
        return index;
    }

    // Built-in formats 1 ("0") and 2 ("0.00"); others are custom formats.
    static std::uint16_t formatIndex(int decimals, std::uint16_t& nextCustom) {
        if (decimals == 0)
            return 1;
        if (decimals == 2)
            return 2;
        return nextCustom++;
    }

    std::string workbookStream() const {
        LeBytes out;
        bof(out, 0x0005);
        LeBytes codepage;
        codepage.u16(1200); // texts are UTF-16
        record(out, BiffRecord::Codepage, codepage);
        LeBytes window;
        for (std::uint16_t v : {0, 0, 0x25BC, 0x1572, 0x0038, 0, 0, 1, 0x0258})
            window.u16(v);
        record(out, BiffRecord::Window1, window);
        LeBytes dateMode;
        dateMode.u16(0);
        record(out, BiffRecord::DateMode, dateMode);
        for (int i = 0; i < 4; ++i) {
            LeBytes font;
            for (std::uint16_t v : {200, 0, 0x7FFF, 400, 0})
                font.u16(v);
            font.zeros(4);
            font.u8(5);
            font.u8(0);
            font.bytes("Arial");
            record(out, BiffRecord::Font, font);
        }
        std::uint16_t nextCustom = kFirstCustomFormat;
        std::vector<std::uint16_t> cellFormats;
        for (int decimals : cellXfDecimals_) {
            const std::uint16_t index = formatIndex(decimals, nextCustom);
            cellFormats.push_back(index);
            if (index < kFirstCustomFormat)
                continue;
            const std::string pattern = "0." + std::string(static_cast<std::size_t>(decimals), '0');
            LeBytes format;
            format.u16(index);
            format.u16(static_cast<std::uint16_t>(pattern.size()));
            format.u8(0);
            format.bytes(pattern);
            record(out, BiffRecord::Format, format);
        }
        for (std::uint16_t i = 0; i < kStyleXfCount; ++i)
            xf(out, 0, true);
        xf(out, 0, false);
        for (std::uint16_t format : cellFormats)
            xf(out, format, false);
        LeBytes style;
        style.u16(0x8000);
        style.u8(0);
        style.u8(0xFF);
        record(out, BiffRecord::Style, style);

        std::vector<std::size_t> sheetOffsetAt;
        for (const Sheet& s : sheets_) {
            LeBytes bound;
            bound.u32(0); // offset of the sheet's BOF, patched below
            bound.u8(0);
            bound.u8(0);
            bound.u8(static_cast<std::uint8_t>(s.name.size()));
            bound.u8(1);
            for (char16_t c : s.name)
                bound.u16(c);
            sheetOffsetAt.push_back(out.size() + 4);
            record(out, BiffRecord::BoundSheet, bound);
        }
        sharedStrings(out);
        record(out, BiffRecord::Eof, {});

        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            const Sheet& s = sheets_[i];
            out.patch32(sheetOffsetAt[i], static_cast<std::uint32_t>(out.size()));
            bof(out, 0x0010);
            LeBytes dimensions;
            dimensions.u32(0);
            dimensions.u32(s.rows);
            dimensions.u16(0);
            dimensions.u16(s.columns);
            dimensions.u16(0);
            record(out, BiffRecord::Dimensions, dimensions);
            LeBytes window2;
            window2.u16(i == 0 ? 0x06B6 : 0x00B6); // gridlines, headings, zeros; first sheet selected
            window2.u16(0);
            window2.u16(0);
            window2.u16(64);
            window2.zeros(10);
            record(out, BiffRecord::Window2, window2);
            out.bytes(s.cells.data);
            record(out, BiffRecord::Eof, {});
        }
        return std::move(out.data);
    }

    // The SST record, continued in CONTINUE records; a string split across records
    // repeats its option byte at the start of the continuation.
    void sharedStrings(LeBytes& out) const {
        BiffRecord type = BiffRecord::Sst;
        LeBytes body;
        body.u32(sstTotal_);
        body.u32(static_cast<std::uint32_t>(sst_.size()));
        auto flush = [&] {
            record(out, type, body);
            type = BiffRecord::Continue;
            body = LeBytes();
        };
        for (const std::u16string& s : sst_) {
            if (body.size() + 3 + (s.empty() ? 0 : 2) > kMaxRecord)
                flush();
            body.u16(static_cast<std::uint16_t>(s.size()));
            body.u8(1); // uncompressed UTF-16
            for (std::size_t i = 0; i < s.size();) {
                std::size_t room = (kMaxRecord - body.size()) / 2;
                if (room == 0) {
                    flush();
                    body.u8(1);
                    room = (kMaxRecord - 1) / 2;
                }
                const std::size_t n = std::min(room, s.size() - i);
                for (std::size_t k = 0; k < n; ++k)
                    body.u16(s[i + k]);
                i += n;
            }
        }
        flush();
    }

    [[noreturn]] void fail(const std::string& reason) const {
        throw WorkbookError(target_.string() + ": cannot be written (" + reason + ")");
    }

    std::filesystem::path target_;
    std::vector<Sheet> sheets_;
    std::vector<std::u16string> sst_;
    std::unordered_map<std::u16string, std::uint32_t> sstIndex_;
    std::uint32_t sstTotal_ = 0;
    std::map<int, std::uint16_t> xfByDecimals_;
    std::vector<int> cellXfDecimals_; // decimal count of each cell XF after the default
};

} // namespace

std::unique_ptr<WorkbookWriter> createXlsWriter(const std::filesystem::path& path) {
    return std::make_unique<XlsWriter>(path);
}

} // namespace cohort
