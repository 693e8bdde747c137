// SPDX-License-Identifier: GPL-3.0-or-later
// CSV: one worksheet named after the file. RFC 4180 quoting, comma or semicolon
// (whichever the first record holds more of outside quotes), UTF-8 with or without BOM.
// A field that is a decimal number becomes a number cell, any other a text cell. Text separated
// by semicolons, as a German spreadsheet writes it, has decimal commas ("47,4"); a point there
// would group thousands, so such a field stays text. Other text has decimal points.
#include "cohort_stats/core/workbook/cell_text.h"
#include "cohort_stats/core/workbook/readers.h"
#include "cohort_stats/core/workbook/workbook_limits.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace cohort {
namespace {

using SourceFactory = std::function<std::unique_ptr<ByteSource>()>;

// Splits a byte stream into records of fields.
class CsvParser {
public:
    CsvParser(std::unique_ptr<ByteSource> source, char delimiter)
        : source_(std::move(source)), delimiter_(delimiter) {
        if (fill(3) && buffer_.compare(pos_, 3, "\xEF\xBB\xBF") == 0)
            pos_ += 3;
    }

    // Reads the next record into fields; answers false at the end of the text.
    bool next(std::vector<std::string>& fields) {
        fields.clear();
        if (peek() == kEnd)
            return false;
        fields.emplace_back();
        bool quoted = false;
        while (true) {
            const int c = get();
            if (c == kEnd)
                return true;
            std::string& field = fields.back();
            if (quoted) {
                if (c == '"') {
                    if (peek() == '"')
                        append(field, static_cast<char>(get()));
                    else
                        quoted = false;
                } else {
                    append(field, static_cast<char>(c));
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == delimiter_) {
                if (fields.size() >= limits::kMaxColumns)
                    throw WorkbookError("more than 16384 columns");
                fields.emplace_back();
            } else if (c == '\n') {
                return true;
            } else if (c == '\r') {
                if (peek() == '\n')
                    get();
                return true;
            } else if (c == '\0') {
                throw WorkbookError("not a text file (contains NUL bytes)");
            } else {
                append(field, static_cast<char>(c));
            }
        }
    }

private:
    static constexpr int kEnd = -1;

    static void append(std::string& field, char c) {
        if (field.size() < limits::kMaxCellBytes)
            field.push_back(c);
    }

    bool fill(std::size_t wanted) {
        while (buffer_.size() - pos_ < wanted && !ended_) {
            buffer_.erase(0, pos_);
            pos_ = 0;
            char chunk[65536];
            const std::size_t n = source_->read(chunk, sizeof chunk);
            ended_ = n == 0;
            buffer_.append(chunk, n);
        }
        return buffer_.size() - pos_ >= wanted;
    }
    int peek() { return fill(1) ? static_cast<unsigned char>(buffer_[pos_]) : kEnd; }
    int get() {
        const int c = peek();
        if (c != kEnd)
            ++pos_;
        return c;
    }

    std::unique_ptr<ByteSource> source_;
    char delimiter_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

// Comma unless the first record holding a comma or a semicolon outside quotes holds more semicolons
// (a title line above the table holds neither).
char detectDelimiter(ByteSource& source) {
    char chunk[65536];
    const std::size_t n = source.read(chunk, sizeof chunk);
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (chunk[i] == '"')
            quoted = !quoted;
        else if (!quoted && chunk[i] == ',')
            ++commas;
        else if (!quoted && chunk[i] == ';')
            ++semicolons;
        else if (!quoted && (chunk[i] == '\n' || chunk[i] == '\r') && commas + semicolons > 0)
            break;
    }
    return semicolons > commas ? ';' : ',';
}

// The delimiter of the text `open` gives; a failing read names the workbook.
char delimiterOf(const SourceFactory& open, const std::string& label) {
    try {
        return detectDelimiter(*open());
    } catch (const WorkbookError& e) {
        throw WorkbookError(label + ": " + e.what());
    }
}

char decimalSeparatorFor(char delimiter) {
    return delimiter == ';' ? ',' : '.';
}

// A field in point-decimal form: as it is with decimal points, else with its comma as the point
// and nothing when it holds a point.
std::optional<double> fieldNumber(std::string field, char decimalSeparator) {
    if (decimalSeparator == ',') {
        if (field.find('.') != std::string::npos)
            return std::nullopt;
        std::replace(field.begin(), field.end(), ',', '.');
    }
    return parseNumber(field);
}

CellKind kindOf(const std::string& field, char decimalSeparator, std::string& text) {
    if (field.empty())
        return CellKind::Empty;
    if (const auto number = fieldNumber(field, decimalSeparator)) {
        text = formatNumber(*number);
        return CellKind::Number;
    }
    text = field;
    return CellKind::Text;
}

struct CsvShape {
    std::size_t rows = 0;  // last filled row + 1
    std::size_t width = 0; // last filled column + 1
};

class CsvCursor : public RowCursor {
public:
    // Keeps its own copy of the factory (and with it a buffer's bytes), so it stays usable after
    // its workbook is gone.
    CsvCursor(SourceFactory open, char delimiter, CsvShape shape, std::string label)
        : open_(std::move(open)), counter_(new CountingSource(open_())),
          parser_(std::unique_ptr<ByteSource>(counter_), delimiter),
          decimalSeparator_(decimalSeparatorFor(delimiter)), shape_(shape), label_(std::move(label)) {}

    bool next(Row& row) override {
        if (index_ >= shape_.rows || !parser_.next(fields_))
            return false;
        row.clear(index_++, shape_.width);
        for (std::size_t col = 0; col < fields_.size(); ++col) {
            const CellKind kind = kindOf(fields_[col], decimalSeparator_, text_);
            row.set(col, kind, text_);
        }
        return true;
    }

    std::uint64_t bytesRead() const override { return counter_->bytesRead(); }

private:
    SourceFactory open_;
    CountingSource* counter_; // owned by the parser
    CsvParser parser_;
    char decimalSeparator_;
    CsvShape shape_;
    std::string label_;
    std::vector<std::string> fields_;
    std::string text_;
    std::size_t index_ = 0;
};

class CsvWorkbook : public Workbook {
public:
    CsvWorkbook(SourceFactory open, std::string label, std::string sheetName, char delimiter)
        : Workbook(label, {std::move(sheetName)}, decimalSeparatorFor(delimiter)), open_(std::move(open)),
          delimiter_(delimiter) {
        try {
            CsvParser parser(open_(), delimiter_);
            std::vector<std::string> fields;
            for (std::size_t index = 0; parser.next(fields); ++index) {
                std::size_t last = fields.size();
                while (last > 0 && fields[last - 1].empty())
                    --last;
                if (last == 0)
                    continue;
                if (index >= limits::kMaxRows)
                    throw WorkbookError("more than 1048576 rows");
                shape_.rows = index + 1;
                shape_.width = std::max(shape_.width, last);
            }
        } catch (const WorkbookError& e) {
            throw WorkbookError(name() + ": " + e.what());
        }
    }

    std::unique_ptr<RowCursor> rows(std::size_t sheet) const override {
        if (sheet != 0)
            throw std::out_of_range("no worksheet " + std::to_string(sheet));
        return std::make_unique<CsvCursor>(open_, delimiter_, shape_, name());
    }

private:
    SourceFactory open_;
    char delimiter_;
    CsvShape shape_;
};

std::string stemOf(std::string_view label) {
    return std::filesystem::path(label).stem().string();
}

} // namespace

std::unique_ptr<Workbook> openCsvFile(const std::filesystem::path& path, std::string label) {
    auto open = [path, label] { return std::make_unique<FileSource>(path, label); };
    const char delimiter = delimiterOf(open, label);
    return std::make_unique<CsvWorkbook>(open, label, path.stem().string(), delimiter);
}

std::unique_ptr<Workbook> openCsvBuffer(std::string_view bytes, std::string label) {
    auto copy = std::make_shared<const std::string>(bytes);
    auto open = [copy] { return std::make_unique<MemorySource>(*copy); };
    const std::string sheetName = stemOf(label);
    const char delimiter = delimiterOf(open, label);
    return std::make_unique<CsvWorkbook>(open, std::move(label), sheetName, delimiter);
}

} // namespace cohort
