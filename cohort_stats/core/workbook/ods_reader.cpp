// SPDX-License-Identifier: GPL-3.0-or-later
// ODS: the tables of content.xml in order. A first pass at opening collects the table
// names and each table's used rows and width; a cursor then streams one table's rows, going
// on where the cursor of an earlier table stopped.
// Repeated rows and cells are expanded; trailing empty repeats cost nothing.
#include "cohort_stats/core/workbook/cell_text.h"
#include "cohort_stats/core/workbook/readers.h"
#include "cohort_stats/core/workbook/workbook_limits.h"
#include "cohort_stats/core/workbook/workbook_messages.h"
#include "cohort_stats/core/workbook/xml_stream.h"

namespace cohort {
namespace {

constexpr std::string_view kContent = "content.xml";
constexpr std::string_view kManifest = "META-INF/manifest.xml";

// Notices the encryption data that the manifest of a password-protected document lists.
class ManifestHandler : public XmlHandler {
public:
    bool encrypted = false;
    void startElement(std::string_view name, const XmlAttributes&) override {
        encrypted = encrypted || name == "encryption-data";
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}
};

bool passwordProtected(const ZipArchive& zip) {
    const auto manifest = zip.readAll(kManifest);
    if (!manifest)
        return false;
    ManifestHandler handler;
    MemorySource source(*manifest);
    XmlStream(source, handler, zip.label() + " (" + std::string(kManifest) + ")").run();
    return handler.encrypted;
}

struct TableInfo {
    std::string name;
    std::size_t rows = 0;  // last filled row + 1
    std::size_t width = 0; // last filled column + 1
};

std::size_t repeatCount(const XmlAttributes& a, std::string_view attribute, std::size_t max) {
    const std::string_view text = a.get(attribute);
    if (!text.data())
        return 1;
    const auto count = parseIndex(text, SIZE_MAX / 2);
    return count && *count > 0 ? std::min(*count, max) : 1;
}

// Walks content.xml. With `target` unset it records every table (first pass);
// otherwise it fills `row` with the filled rows of table `target` and pauses after each.
class ContentHandler : public XmlHandler {
public:
    ContentHandler(std::string label, Row& row) : label_(std::move(label)), row_(row) {}

    std::vector<TableInfo> tables;
    std::optional<std::size_t> target;
    std::size_t targetWidth = 0;
    std::size_t rowRepeat = 1; // how many times the paused row stands
    XmlStream* stream = nullptr;

    // Tables whose start has been read.
    std::size_t tablesBegun() const { return tableIndex_ + 1; }

    void startElement(std::string_view name, const XmlAttributes& a) override {
        if (name == "table") {
            if (tableDepth_++ == 0) {
                ++tableIndex_;
                width_ = 0;
                rowIndex_ = 0;
                filled_ = 0;
                if (!target)
                    tables.push_back({std::string(a.get("name"))});
            }
            return;
        }
        if (tableDepth_ != 1 || (target && *target != tableIndex_))
            return;
        if (inCell_) {
            cellContent(name, a);
        } else if (name == "table-row") {
            startRow(a);
        } else if ((name == "table-cell" || name == "covered-table-cell") && inRow_) {
            startCell(a);
        }
    }

    void endElement(std::string_view name) override {
        if (name == "table") {
            --tableDepth_;
            return;
        }
        if (tableDepth_ != 1 || (target && *target != tableIndex_))
            return;
        if (inCell_ && (name == "table-cell" || name == "covered-table-cell") && cellDepth_ == 0) {
            endCell();
        } else if (inCell_) {
            if (name == "annotation")
                --annotation_;
            --cellDepth_;
        } else if (name == "table-row" && inRow_) {
            endRow();
        }
    }

    void characters(std::string_view text) override {
        if (inCell_ && annotation_ == 0 && cellDepth_ > 0 && text_.size() < limits::kMaxCellBytes)
            text_.append(text.substr(0, limits::kMaxCellBytes - text_.size()));
    }

private:
    void startRow(const XmlAttributes& a) {
        inRow_ = true;
        rowHasCells_ = false;
        col_ = 0;
        repeat_ = repeatCount(a, "number-rows-repeated", limits::kMaxRows);
        row_.clear(rowIndex_, targetWidth);
    }

    void startCell(const XmlAttributes& a) {
        inCell_ = true;
        cellDepth_ = 0;
        annotation_ = 0;
        paragraphs_ = 0;
        text_.clear();
        colRepeat_ = repeatCount(a, "number-columns-repeated", limits::kMaxColumns);
        type_ = a.get("value-type");
        value_ = a.get("value");
        if (type_ == "boolean")
            value_ = a.get("boolean-value");
        else if (type_ == "date")
            value_ = a.get("date-value");
        else if (type_ == "time")
            value_ = a.get("time-value");
        else if (type_ == "string" && a.get("string-value").data())
            value_ = a.get("string-value");
        formula_ = a.get("formula").data() != nullptr;
    }

    void cellContent(std::string_view name, const XmlAttributes& a) {
        ++cellDepth_;
        if (name == "annotation")
            ++annotation_;
        if (annotation_ > 0)
            return;
        if (name == "p" && paragraphs_++ > 0)
            characters("\n");
        else if (name == "s")
            text_.append(std::min<std::size_t>(repeatCount(a, "c", 1024), limits::kMaxCellBytes), ' ');
        else if (name == "tab")
            characters("\t");
        else if (name == "line-break")
            characters("\n");
    }

    std::pair<CellKind, std::string> cellValue() const {
        if (type_ == "float" || type_ == "percentage" || type_ == "currency") {
            if (const auto number = parseNumber(value_))
                return {CellKind::Number, formatNumber(*number)};
            return {CellKind::Text, text_};
        }
        if (type_ == "boolean")
            return {CellKind::Boolean, value_ == "true" ? "TRUE" : "FALSE"};
        if (type_ == "date" || type_ == "time" || (type_ == "string" && !value_.empty()))
            return {CellKind::Text, value_};
        if (text_.empty())
            return {CellKind::Empty, {}};
        if (formula_ && type_.empty() && (text_.starts_with('#') || text_.starts_with("Err:")))
            return {CellKind::Error, text_};
        return {CellKind::Text, text_};
    }

    void endCell() {
        inCell_ = false;
        const auto [kind, text] = cellValue();
        if (kind != CellKind::Empty) {
            if (col_ + colRepeat_ > limits::kMaxColumns)
                throw WorkbookError(label_ + ": more than 16384 columns");
            for (std::size_t i = 0; i < colRepeat_; ++i)
                row_.set(col_ + i, kind, text);
            rowHasCells_ = true;
            width_ = std::max(width_, col_ + colRepeat_);
        }
        col_ = std::min(col_ + colRepeat_, limits::kMaxColumns);
    }

    void endRow() {
        inRow_ = false;
        const std::size_t first = rowIndex_;
        rowIndex_ = std::min(rowIndex_ + repeat_, limits::kMaxRows + 1);
        if (!rowHasCells_)
            return;
        if (rowIndex_ > limits::kMaxRows)
            throw WorkbookError(label_ + ": more than 1048576 rows");
        filled_ += static_cast<std::uint64_t>(row_.size()) * repeat_;
        if (filled_ > limits::kMaxFilledCells)
            throw WorkbookError(label_ + ": implausibly many cells");
        if (target) {
            row_.index = first;
            rowRepeat = repeat_;
            stream->pause();
        } else {
            tables.back().rows = rowIndex_;
            tables.back().width = std::max(tables.back().width, width_);
        }
    }

    std::string label_;
    Row& row_;
    int tableDepth_ = 0;
    std::size_t tableIndex_ = SIZE_MAX; // becomes 0 at the first table
    std::size_t rowIndex_ = 0;
    std::size_t repeat_ = 1;
    std::size_t col_ = 0;
    std::size_t colRepeat_ = 1;
    std::size_t width_ = 0;
    std::uint64_t filled_ = 0;
    bool inRow_ = false;
    bool rowHasCells_ = false;
    bool inCell_ = false;
    int cellDepth_ = 0;
    int annotation_ = 0;
    int paragraphs_ = 0;
    std::string type_;
    std::string value_;
    bool formula_ = false;
    std::string text_;
};

std::string contentLabel(const ZipArchive& zip) {
    return zip.label() + " (content.xml)";
}

// One pass over content.xml, handed from the cursor of one table to the cursor of a later one,
// so reading the tables in order reads the part once.
struct ContentReader {
    explicit ContentReader(const ZipArchive& zip)
        : source(std::make_unique<CountingSource>(zip.open(kContent))), handler(contentLabel(zip), pending),
          stream(*source, handler, contentLabel(zip)) {
        handler.stream = &stream;
    }

    std::unique_ptr<CountingSource> source;
    Row pending; // the last row read of the target table
    ContentHandler handler;
    XmlStream stream;
};

// The archive and the reader left by the last cursor, shared by the workbook and its cursors.
class ContentReaders {
public:
    explicit ContentReaders(std::shared_ptr<const ZipArchive> zip) : zip_(std::move(zip)) {}

    // A reader that has not yet begun table `table`: the spare one if it can, else a fresh one.
    std::unique_ptr<ContentReader> take(std::size_t table) {
        if (spare_ && spare_->handler.tablesBegun() <= table)
            return std::move(spare_);
        return std::make_unique<ContentReader>(*zip_);
    }
    void giveBack(std::unique_ptr<ContentReader> reader) { spare_ = std::move(reader); }

private:
    std::shared_ptr<const ZipArchive> zip_;
    std::unique_ptr<ContentReader> spare_; // destroyed before the archive it reads
};

class OdsCursor : public RowCursor {
public:
    // Shares the readers (and through them the archive), so it stays usable after its workbook is gone.
    OdsCursor(std::shared_ptr<ContentReaders> readers, std::size_t table, const TableInfo& info)
        : readers_(std::move(readers)), info_(info) {
        if (info_.rows == 0)
            return; // nothing to read
        reader_ = readers_->take(table);
        reader_->handler.target = table;
        reader_->handler.targetWidth = info.width;
    }
    ~OdsCursor() override {
        if (reader_)
            readers_->giveBack(std::move(reader_));
    }
    OdsCursor(const OdsCursor&) = delete;
    OdsCursor& operator=(const OdsCursor&) = delete;

    bool next(Row& row) override {
        if (nextIndex_ >= info_.rows || !reader_)
            return false;
        Row& pending = reader_->pending;
        if (repeatsLeft_ == 0) {
            if (!readRow())
                return false;
            repeatsLeft_ = reader_->handler.rowRepeat;
        }
        if (nextIndex_ < pending.index) {
            row.clear(nextIndex_++, 0);
            return true;
        }
        row = pending;
        row.index = nextIndex_++;
        --repeatsLeft_;
        pending.index = nextIndex_;
        return true;
    }

    // Bytes of content.xml read so far, by this table's cursor and the ones before it.
    std::uint64_t bytesRead() const override { return reader_ ? reader_->source->bytesRead() : 0; }

private:
    // A reader that failed has ended its stream: it is dropped, not handed on to the next table.
    bool readRow() {
        try {
            return reader_->stream.run();
        } catch (...) {
            reader_.reset();
            throw;
        }
    }

    std::shared_ptr<ContentReaders> readers_;
    TableInfo info_;
    std::unique_ptr<ContentReader> reader_;
    std::size_t repeatsLeft_ = 0;
    std::size_t nextIndex_ = 0;
};

class OdsWorkbook : public Workbook {
public:
    OdsWorkbook(std::shared_ptr<const ZipArchive> zip, std::vector<std::string> names,
                std::vector<TableInfo> tables)
        : Workbook(zip->label(), std::move(names)),
          readers_(std::make_shared<ContentReaders>(std::move(zip))), tables_(std::move(tables)) {}

    std::unique_ptr<RowCursor> rows(std::size_t sheet) const override {
        return std::make_unique<OdsCursor>(readers_, sheet, tables_.at(sheet));
    }

private:
    std::shared_ptr<ContentReaders> readers_;
    std::vector<TableInfo> tables_;
};

} // namespace

std::unique_ptr<Workbook> openOds(std::shared_ptr<const ZipArchive> zip) {
    const auto mimetype = zip->readAll("mimetype");
    if (!mimetype || !mimetype->starts_with("application/vnd.oasis.opendocument.spreadsheet"))
        return nullptr;
    if (passwordProtected(*zip))
        throw WorkbookError(passwordProtectedMessage(zip->label()));
    if (!zip->has(kContent))
        throw WorkbookError(zip->label() + ": the part content.xml is missing");
    Row scratch;
    ContentHandler handler(contentLabel(*zip), scratch);
    auto source = zip->open(kContent);
    XmlStream(*source, handler, contentLabel(*zip)).run();
    std::vector<std::string> names;
    for (const auto& table : handler.tables)
        names.push_back(table.name);
    return std::make_unique<OdsWorkbook>(std::move(zip), std::move(names), std::move(handler.tables));
}

} // namespace cohort
