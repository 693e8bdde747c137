// SPDX-License-Identifier: GPL-3.0-or-later
// CSV: one worksheet named after the file. RFC 4180 quoting with the tolerance of the spreadsheets:
// a quote opens a quoted field only at the start of a field, elsewhere it is a character; a quoted
// field may span lines; text after its closing quote belongs to the field. Comma or semicolon
// (whichever the first record holds more of outside quotes). The encoding is decided for the whole
// file before any cell is read (text_encoding.h), so every cell is valid UTF-8.
// A field is kept exactly as written; one that is a decimal number is a number cell. Text separated
// by semicolons, as a German spreadsheet writes it, has decimal commas ("47,4"); a point there
// would group thousands, so such a field stays text. Other text has decimal points.
#include "cohort_stats/core/workbook/cell_text.h"
#include "cohort_stats/core/workbook/readers.h"
#include "cohort_stats/core/workbook/text_encoding.h"
#include "cohort_stats/core/workbook/workbook_limits.h"
#include "utf8/utf8.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace cohort {
namespace {

using SourceFactory = std::function<std::unique_ptr<ByteSource>()>;

// Splits a byte stream of ASCII-compatible text into records of fields.
class CsvParser {
public:
    CsvParser(std::unique_ptr<ByteSource> source, char delimiter)
        : source_(std::move(source)), delimiter_(delimiter) {}

    // Reads the next record into fields; answers false at the end of the text.
    bool next(std::vector<std::string>& fields) {
        fields.clear();
        if (peek() == kEnd)
            return false;
        fields.emplace_back();
        enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = State::FieldStart;
        while (true) {
            const int c = get();
            if (c == kEnd) {
                if (state == State::Quoted)
                    unclosedQuoteLine_ = quoteLine_;
                finish(fields.back());
                return true;
            }
            if (c == '\0')
                throw WorkbookError("not a text file (contains NUL bytes)");
            std::string& field = fields.back();
            if (state == State::Quoted) {
                if (c == '"')
                    state = State::QuoteInQuoted;
                else
                    append(field, c);
                continue;
            }
            if (c == '"' && state == State::QuoteInQuoted) {
                append(field, c); // a doubled quote inside quotes
                state = State::Quoted;
            } else if (c == '"' && state == State::FieldStart) {
                state = State::Quoted;
                quoteLine_ = line_;
            } else if (c == delimiter_) {
                if (fields.size() >= limits::kMaxColumns)
                    throw WorkbookError("more than 16384 columns");
                finish(field);
                fields.emplace_back();
                state = State::FieldStart;
            } else if (c == '\n' || c == '\r') {
                if (c == '\r' && peek() == '\n')
                    get();
                finish(field);
                return true;
            } else {
                append(field, c);
                state = State::Unquoted;
            }
        }
    }

    // The line (from 1) where a quoted field opened that the text ends inside; 0 when none did.
    std::size_t unclosedQuoteLine() const { return unclosedQuoteLine_; }

private:
    static constexpr int kEnd = -1;

    static void append(std::string& field, int c) {
        if (field.size() < limits::kMaxCellBytes)
            field.push_back(static_cast<char>(c));
    }

    // A field cut at the size cap may end inside a character: that part goes.
    static void finish(std::string& field) {
        if (field.size() < limits::kMaxCellBytes)
            return;
        std::size_t start = field.size();
        while (start > 0 && field.size() - start < 4 &&
               (static_cast<unsigned char>(field[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0)
            --start;
        if (!utf8::decode(std::string_view(field).substr(start)).ok())
            field.resize(start);
    }

    bool fill() {
        if (pos_ < buffer_.size())
            return true;
        if (ended_)
            return false;
        buffer_.resize(65536);
        const std::size_t n = source_->read(buffer_.data(), buffer_.size());
        buffer_.resize(n);
        pos_ = 0;
        ended_ = n == 0;
        return n > 0;
    }
    int peek() { return fill() ? static_cast<unsigned char>(buffer_[pos_]) : kEnd; }
    int get() {
        const int c = peek();
        if (c == kEnd)
            return c;
        ++pos_;
        // Lines as a text editor numbers them: CR LF, LF and a lone CR each end one.
        if (c == '\n' || (c == '\r' && peek() != '\n'))
            ++line_;
        return c;
    }

    std::unique_ptr<ByteSource> source_;
    char delimiter_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
    std::size_t line_ = 1;
    std::size_t quoteLine_ = 0;
    std::size_t unclosedQuoteLine_ = 0;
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

struct CsvShape {
    std::size_t rows = 0;  // last filled row + 1
    std::size_t width = 0; // last filled column + 1
};

class CsvCursor : public RowCursor {
public:
    // Keeps its own copy of the factory (and with it a buffer's bytes), so it stays usable after
    // its workbook is gone. `open` gives the text as UTF-8.
    CsvCursor(SourceFactory open, char delimiter, CsvShape shape)
        : open_(std::move(open)), counter_(new CountingSource(open_())),
          parser_(std::unique_ptr<ByteSource>(counter_), delimiter),
          decimalSeparator_(decimalSeparatorFor(delimiter)), shape_(shape) {}

    bool next(Row& row) override {
        if (index_ >= shape_.rows || !parser_.next(fields_))
            return false;
        row.clear(index_++, shape_.width);
        for (std::size_t col = 0; col < fields_.size(); ++col) {
            const std::string& field = fields_[col];
            if (field.empty())
                continue;
            if (const auto number = fieldNumber(field, decimalSeparator_))
                row.setNumber(col, *number, field);
            else
                row.set(col, CellKind::Text, field);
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
    std::vector<std::string> fields_;
    std::size_t index_ = 0;
};

// The first bytes of a source.
std::string headOf(ByteSource& source) {
    char head[4];
    std::size_t n = 0;
    while (n < sizeof head) {
        const std::size_t got = source.read(head + n, sizeof head - n);
        if (got == 0)
            break;
        n += got;
    }
    return std::string(head, n);
}

class CsvWorkbook : public Workbook {
public:
    // Decides the encoding, the delimiter and the shape: a first pass over the whole text.
    static std::unique_ptr<CsvWorkbook> open(SourceFactory raw, std::string label, std::string sheetName) {
        try {
            TextEncoding encoding = declaredEncoding(headOf(*raw()));
            const char delimiter = detectDelimiter(*textSource(raw, encoding, label));
            auto checked = std::make_unique<CheckingSource>(textSource(raw, encoding, label));
            CheckingSource& check = *checked;
            CsvParser parser(std::move(checked), delimiter);
            CsvShape shape;
            std::vector<std::string> fields;
            std::size_t records = 0;
            for (std::size_t index = 0; parser.next(fields); ++index) {
                std::size_t last = fields.size();
                while (last > 0 && fields[last - 1].empty())
                    --last;
                if (last == 0)
                    continue;
                if (index >= limits::kMaxRows)
                    throw WorkbookError("more than 1048576 rows");
                shape.rows = index + 1;
                shape.width = std::max(shape.width, last);
                records = index + 1;
            }
            // Bytes that are not UTF-8 anywhere in a text without a byte order mark: Windows-1252.
            // Its record structure is the same, as both keep ASCII as it is.
            if (encoding == TextEncoding::Utf8 && !check.valid())
                encoding = TextEncoding::Windows1252;
            std::string note = encodingName(encoding) + ", " + std::to_string(records) +
                               (records == 1 ? " record" : " records");
            if (parser.unclosedQuoteLine() > 0)
                note += "; the quoted field opened in line " + std::to_string(parser.unclosedQuoteLine()) +
                        " is never closed, so it holds the rest of the file";
            auto workbook = std::unique_ptr<CsvWorkbook>(
                new CsvWorkbook(std::move(raw), label, std::move(sheetName), delimiter, encoding, shape));
            workbook->setTextNote(std::move(note));
            return workbook;
        } catch (const WorkbookError& e) {
            throw WorkbookError(label + ": " + e.what());
        }
    }

    std::unique_ptr<RowCursor> rows(std::size_t sheet) const override {
        if (sheet != 0)
            throw std::out_of_range("no worksheet " + std::to_string(sheet));
        return std::make_unique<CsvCursor>(
            [raw = raw_, encoding = encoding_, label = name()] { return textSource(raw, encoding, label); },
            delimiter_, shape_);
    }

private:
    CsvWorkbook(SourceFactory raw, std::string label, std::string sheetName, char delimiter,
                TextEncoding encoding, CsvShape shape)
        : Workbook(std::move(label), {std::move(sheetName)}, decimalSeparatorFor(delimiter)),
          raw_(std::move(raw)), delimiter_(delimiter), encoding_(encoding), shape_(shape) {}

    // The text as UTF-8: UTF-8 without a byte order mark as it is (it was checked or is being
    // checked), anything else converted.
    static std::unique_ptr<ByteSource> textSource(const SourceFactory& raw, TextEncoding encoding,
                                                  const std::string& label) {
        if (encoding == TextEncoding::Utf8)
            return raw();
        return decodedSource(raw(), encoding, label);
    }

    SourceFactory raw_;
    char delimiter_;
    TextEncoding encoding_;
    CsvShape shape_;
};

std::string stemOf(std::string_view label) {
    return std::filesystem::path(label).stem().string();
}

} // namespace

std::unique_ptr<Workbook> openCsvFile(const std::filesystem::path& path, std::string label) {
    auto open = [path, label] { return std::make_unique<FileSource>(path, label); };
    return CsvWorkbook::open(open, label, path.stem().string());
}

std::unique_ptr<Workbook> openCsvBuffer(std::string_view bytes, std::string label) {
    auto copy = std::make_shared<const std::string>(bytes);
    auto open = [copy] { return std::make_unique<MemorySource>(*copy); };
    std::string sheetName = stemOf(label);
    return CsvWorkbook::open(open, std::move(label), std::move(sheetName));
}

} // namespace cohort
