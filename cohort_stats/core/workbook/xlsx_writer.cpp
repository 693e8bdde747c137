// SPDX-License-Identifier: GPL-3.0-or-later
// XLSX output through libxlsxwriter, in its constant-memory mode (rows go to disk as
// they are finished), so exports of any length stay small in memory.
#include "cohort_stats/core/workbook/temporary_output.h"
#include "cohort_stats/core/workbook/workbook_writer.h"
#include "cohort_stats/core/workbook/writers.h"
#include "utf8/utf8.h"

#include <clocale>
#include <map>
#include <optional>
#include <xlsxwriter.h>

namespace cohort {
namespace {

// libxlsxwriter prints numbers with the C library, which follows LC_NUMERIC ("47,4" in a German
// locale, which no reader takes as a number). While it runs, this thread uses the "C" locale, so
// a cell holds "47.4" whatever the process's locale; other threads are not affected.
class PointDecimals {
public:
    PointDecimals() : previous_(uselocale(cLocale())) {}
    ~PointDecimals() { uselocale(previous_); }
    PointDecimals(const PointDecimals&) = delete;
    PointDecimals& operator=(const PointDecimals&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return c;
    }
    locale_t previous_;
};

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Spreadsheet programs read "_x" with four hex digits and "_" in a cell text as the escape of a
// character ("_x000D_" is a carriage return). A text that holds such a sequence itself gets its
// underscore written as the escape "_x005F_", so it reads back as it was written.
std::string withEscapesKeptLiteral(std::string text) {
    const auto escapeAt = [&](std::size_t i) {
        return i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && isHexDigit(text[i + 2]) &&
               isHexDigit(text[i + 3]) && isHexDigit(text[i + 4]) && isHexDigit(text[i + 5]) &&
               text[i + 6] == '_';
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (escapeAt(i))
            out += "_x005F";
        out += text[i];
    }
    return out;
}

class XlsxWriter : public WorkbookWriter {
public:
    explicit XlsxWriter(std::filesystem::path target) : target_(std::move(target)) {}

    ~XlsxWriter() override {
        if (workbook_)
            lxw_workbook_free(workbook_);
    }

    void addSheet(std::string_view name) override {
        const PointDecimals pointDecimals; // a new sheet ends the rows of the previous one
        open();
        const std::string text = xmlText(name);
        // libxlsxwriter would name a sheet without a name itself.
        sheet_ = text.empty() ? nullptr : workbook_add_worksheet(workbook_, text.c_str());
        if (!sheet_)
            fail("the worksheet name \"" + text + "\" is not allowed");
    }

    // In constant-memory mode any cell of a new row writes out the previous row, numbers included.
    void writeText(std::uint32_t row, std::uint16_t col, std::string_view text) override {
        const PointDecimals pointDecimals;
        check(worksheet_write_string(sheet(), row, col, withEscapesKeptLiteral(xmlText(text)).c_str(),
                                     nullptr));
    }

    std::size_t textsWithCharactersReplaced() const override { return textsReplaced_; }

    void writeNumber(std::uint32_t row, std::uint16_t col, double value, int decimals) override {
        requireFiniteNumber(value, row, col);
        const PointDecimals pointDecimals;
        check(worksheet_write_number(sheet(), row, col, value, format(decimals)));
    }

    void writeBoolean(std::uint32_t row, std::uint16_t col, bool value) override {
        const PointDecimals pointDecimals;
        check(worksheet_write_boolean(sheet(), row, col, value, nullptr));
    }

    void writeFormula(std::uint32_t row, std::uint16_t col, std::string_view formula,
                      double cachedValue) override {
        requireFiniteNumber(cachedValue, row, col);
        const PointDecimals pointDecimals;
        check(worksheet_write_formula_num(sheet(), row, col, std::string(formula).c_str(), nullptr,
                                          cachedValue));
    }

    void save() override {
        const PointDecimals pointDecimals;
        open();
        if (!sheet_)
            addSheet("Sheet1"); // a workbook needs at least one worksheet
        const lxw_error error = workbook_close(workbook_);
        workbook_ = nullptr;
        if (error != LXW_NO_ERROR)
            fail(lxw_strerror(error));
        output_->commit();
    }

private:
    void open() {
        if (workbook_)
            return;
        output_.emplace(target_);
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        workbook_ = workbook_new_opt(output_->path().c_str(), &options);
        if (!workbook_)
            fail("out of memory");
    }

    // XML holds neither the characters XML 1.0 does not allow (NUL and the other C0 controls but
    // tab, line feed and carriage return; U+FFFE, U+FFFF) nor bytes that are not UTF-8: each
    // becomes U+FFFD, and a text with such a character is counted.
    std::string xmlText(std::string_view text) {
        bool replaced = false;
        std::string value = utf8::xmlText(text, replaced);
        textsReplaced_ += replaced;
        return value;
    }

    lxw_worksheet* sheet() {
        if (!sheet_)
            addSheet("Sheet1");
        return sheet_;
    }

    lxw_format* format(int decimals) {
        if (decimals < 0)
            return nullptr;
        auto& slot = formats_[decimals];
        if (!slot) {
            slot = workbook_add_format(workbook_);
            const std::string pattern = decimals == 0 ? "0" : "0." + std::string(std::min(decimals, 15), '0');
            format_set_num_format(slot, pattern.c_str());
        }
        return slot;
    }

    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            fail(lxw_strerror(error));
    }

    [[noreturn]] void fail(const std::string& reason) const {
        throw WorkbookError(target_.string() + ": cannot be written (" + reason + ")");
    }

    std::filesystem::path target_;
    std::optional<TemporaryOutput> output_; // declared first: removed after the workbook
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::map<int, lxw_format*> formats_;
    std::size_t textsReplaced_ = 0;
};

} // namespace

std::unique_ptr<WorkbookWriter> createXlsxWriter(const std::filesystem::path& path) {
    return std::make_unique<XlsxWriter>(path);
}

} // namespace cohort
