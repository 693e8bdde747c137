// SPDX-License-Identifier: GPL-3.0-or-later
// XLSX: the workbook part found through the package relationships (absolute or relative
// targets), the worksheets in workbook order, shared strings (rich-text runs joined,
// phonetic runs left out), inline strings, Booleans, errors and cached formula values.
#include "ascii_text/ascii_case.h"
#include "cohort_stats/core/workbook/cell_text.h"
#include "cohort_stats/core/workbook/readers.h"
#include "cohort_stats/core/workbook/workbook_limits.h"
#include "cohort_stats/core/workbook/workbook_messages.h"
#include "cohort_stats/core/workbook/xml_stream.h"
#include "utf8/utf8.h"

#include <algorithm>
#include <map>
#include <optional>

namespace cohort {
namespace {

// The directory part of a part name: "xl/workbook.xml" -> "xl/".
std::string directoryOf(std::string_view part) {
    const auto slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// A relationship target resolved against the folder of its source part ("\\" read as "/", as some
// writers separate folders).
std::string resolveTarget(const std::string& baseDirectory, std::string_view written) {
    std::string target(written);
    std::replace(target.begin(), target.end(), '\\', '/');
    std::string path = target.starts_with('/') ? target.substr(1) : baseDirectory + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string piece = path.substr(start, end - start);
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = end + 1;
    }
    std::string joined;
    for (const auto& piece : parts)
        joined += (joined.empty() ? "" : "/") + piece;
    return joined;
}

struct Relationship {
    std::string type;   // the last segment of the type URI: "worksheet", "sharedStrings"
    std::string target; // resolved part name
};

// Collects the relationships of one .rels part by id.
class RelationshipsHandler : public XmlHandler {
public:
    explicit RelationshipsHandler(std::string base) : base_(std::move(base)) {}
    std::map<std::string, Relationship> byId;

    void startElement(std::string_view name, const XmlAttributes& a) override {
        if (name != "Relationship" || a.get("TargetMode") == "External")
            return;
        std::string_view type = a.get("Type");
        type = type.substr(type.rfind('/') + 1);
        byId[std::string(a.get("Id"))] = {std::string(type), resolveTarget(base_, a.get("Target"))};
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}

private:
    std::string base_;
};

// The relationships part belonging to `part`, keyed by id; empty when it is missing.
std::map<std::string, Relationship> readRelationships(const ZipArchive& zip, std::string_view part) {
    const std::string dir = directoryOf(part);
    const std::string relsPart = dir + "_rels/" + std::string(part.substr(dir.size())) + ".rels";
    RelationshipsHandler handler(dir);
    if (zip.has(relsPart)) {
        auto source = zip.open(relsPart);
        XmlStream(*source, handler, zip.label() + " (" + relsPart + ")").run();
    }
    return handler.byId;
}

struct SheetEntry {
    std::string name;
    std::string relationshipId;
};

class WorkbookHandler : public XmlHandler {
public:
    std::vector<SheetEntry> sheets;

    void startElement(std::string_view name, const XmlAttributes& a) override {
        if (name == "sheet")
            sheets.push_back({std::string(a.get("name")), std::string(a.get("id"))});
    }
    void endElement(std::string_view) override {}
    void characters(std::string_view) override {}
};

// A text as a spreadsheet shows it: each escape _xHHHH_ (a character the XML of the file could not
// hold, such as "_x000D_") is the character of that code; "_x005F_" is the underscore itself, so
// "_x005F_x0031_" shows "_x0031_". Two escapes of a surrogate pair are one character; a lone
// surrogate becomes U+FFFD.
std::string decodeEscapes(std::string_view text) {
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    const auto codeAt = [&text](std::size_t at) -> std::optional<char32_t> {
        if (at + 7 > text.size() || text.compare(at, 2, "_x") != 0 || text[at + 6] != '_')
            return std::nullopt;
        char32_t code = 0;
        for (std::size_t i = at + 2; i < at + 6; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            code = code * 16 + static_cast<char32_t>(digit);
        }
        return code;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto code = codeAt(i);
        if (!code) {
            out.push_back(text[i++]);
            continue;
        }
        i += 7;
        char32_t character = *code;
        if (character >= 0xD800 && character <= 0xDBFF) {
            const auto low = codeAt(i);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                character = 0x10000 + ((character - 0xD800) << 10) + (*low - 0xDC00);
                i += 7;
            }
        }
        utf8::append(out, character); // a lone surrogate is written as U+FFFD
    }
    return out;
}

// Appends text up to the cell size cap.
void appendCapped(std::string& to, std::string_view text) {
    if (to.size() < limits::kMaxCellBytes)
        to.append(text.substr(0, limits::kMaxCellBytes - to.size()));
}

// Shared strings: the text of each <si>, its <t> elements joined, <rPh> left out.
class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(std::string label) : label_(std::move(label)) {}
    std::vector<std::string> strings;

    void startElement(std::string_view name, const XmlAttributes&) override {
        if (name == "si") {
            strings.emplace_back();
            total_ += sizeof(std::string);
        } else if (name == "t" && !strings.empty() && phonetic_ == 0) {
            inText_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        }
    }
    void endElement(std::string_view name) override {
        if (name == "t")
            inText_ = false;
        else if (name == "si" && !strings.empty())
            strings.back() = decodeEscapes(strings.back());
        else if (name == "rPh")
            --phonetic_;
        if (total_ > limits::kMaxHeldPartBytes)
            throw WorkbookError(label_ + ": the shared strings are implausibly large");
    }
    void characters(std::string_view text) override {
        if (!inText_)
            return;
        const std::size_t before = strings.back().size();
        appendCapped(strings.back(), text);
        total_ += strings.back().size() - before;
    }

private:
    std::string label_;
    bool inText_ = false;
    int phonetic_ = 0;
    std::size_t total_ = 0;
};

using SharedStrings = std::vector<std::string>;

struct XlsxSheet {
    std::string part;
    std::size_t width = 0; // last used column + 1; 0 until known
    bool widthKnown = false;
};

// A cell's type attribute "t": a number unless it names another kind.
enum class ValueType { Number, SharedString, InlineString, Text, Error, Boolean };

ValueType valueType(std::string_view t) {
    if (t == "s")
        return ValueType::SharedString;
    if (t == "inlineStr")
        return ValueType::InlineString;
    if (t == "str" || t == "d")
        return ValueType::Text;
    if (t == "e")
        return ValueType::Error;
    if (t == "b")
        return ValueType::Boolean;
    return ValueType::Number;
}

// Parses a worksheet's <sheetData>. In scan mode it only measures the used width;
// otherwise it pauses the stream after each row that holds a filled cell.
class SheetHandler : public XmlHandler {
public:
    SheetHandler(const SharedStrings& sharedStrings, std::string label, Row& row, std::size_t width)
        : shared_(sharedStrings), label_(std::move(label)), row_(row), width_(width) {}

    void attach(XmlStream* stream) { stream_ = stream; }
    bool scanOnly = false;
    bool hasDimension = false;
    std::size_t dimensionWidth = 0;
    std::size_t measuredWidth = 0;

    void startElement(std::string_view name, const XmlAttributes& a) override {
        if (name == "c") {
            startCell(a);
        } else if (inCell_) {
            if (name == "v") {
                inValue_ = true;
            } else if (name == "is") {
                inInline_ = true;
            } else if (name == "rPh") {
                ++phonetic_;
            } else if (name == "t" && inInline_ && phonetic_ == 0) {
                inInlineText_ = true;
                hasInline_ = true;
            }
        } else if (name == "row") {
            startRow(a);
        } else if (name == "dimension") {
            const std::string_view ref = a.get("ref");
            const auto colon = ref.find(':');
            if (const auto last = parseCellReference(colon == ref.npos ? ref : ref.substr(colon + 1))) {
                hasDimension = true;
                dimensionWidth = last->col + 1;
            }
        }
    }

    void endElement(std::string_view name) override {
        if (name == "c" && inCell_) {
            endCell();
        } else if (name == "v") {
            inValue_ = false;
        } else if (name == "t") {
            inInlineText_ = false;
        } else if (name == "is") {
            inInline_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "row" && inRow_) {
            inRow_ = false;
            if (!scanOnly && !row_.empty())
                stream_->pause();
        }
    }

    void characters(std::string_view text) override {
        if (inValue_)
            appendCapped(value_, text);
        else if (inInlineText_)
            appendCapped(inline_, text);
    }

private:
    void startRow(const XmlAttributes& a) {
        std::size_t index = nextRow_;
        if (const std::string_view r = a.get("r"); r.data()) {
            const auto parsed = parseIndex(r, limits::kMaxRows);
            if (!parsed || *parsed == 0)
                throw WorkbookError(label_ + ": bad row number \"" + std::string(r) + "\"");
            index = *parsed - 1;
        }
        if (index < nextRow_)
            throw WorkbookError(label_ + ": rows out of order at row " + std::to_string(index + 1));
        if (index >= limits::kMaxRows)
            throw WorkbookError(label_ + ": more than 1048576 rows");
        nextRow_ = index + 1;
        nextCol_ = 0;
        inRow_ = true;
        row_.clear(index, width_);
    }

    void startCell(const XmlAttributes& a) {
        if (!inRow_)
            throw WorkbookError(label_ + ": a cell outside a row");
        std::size_t col = nextCol_;
        if (const std::string_view r = a.get("r"); r.data()) {
            const auto position = parseCellReference(r);
            if (!position)
                throw WorkbookError(label_ + ": bad cell reference \"" + std::string(r) + "\"");
            col = position->col;
        }
        if (col >= limits::kMaxColumns)
            throw WorkbookError(label_ + ": more than 16384 columns");
        nextCol_ = col + 1;
        col_ = col;
        type_ = valueType(a.get("t"));
        inCell_ = true;
        value_.clear();
        inline_.clear();
        hasInline_ = false;
    }

    void endCell() {
        inCell_ = inValue_ = inInline_ = inInlineText_ = false;
        phonetic_ = 0;
        const auto [kind, text] = cellValue();
        if (kind == CellKind::Empty || (kind == CellKind::Text && text.empty()))
            return;
        measuredWidth = std::max(measuredWidth, col_ + 1);
        if (scanOnly)
            return;
        if (kind == CellKind::Number)
            row_.setNumber(col_, numberValue_, text);
        else
            row_.set(col_, kind, text);
    }

    std::pair<CellKind, std::string_view> cellValue() {
        switch (type_) {
        case ValueType::SharedString: {
            if (value_.empty())
                return {CellKind::Empty, {}}; // <v/>: Excel writes it for an empty cell
            const auto index = parseIndex(value_, shared_.size());
            if (!index || *index >= shared_.size())
                throw WorkbookError(label_ + ": bad shared string index \"" + value_ + "\"");
            return {CellKind::Text, shared_[*index]};
        }
        case ValueType::InlineString:
            // The text of <is>; a <v> beside it is not shown. Without <is>, the <v> text.
            inline_ = decodeEscapes(hasInline_ ? inline_ : value_);
            return {CellKind::Text, inline_};
        case ValueType::Text:
            return {CellKind::Text, value_};
        case ValueType::Error:
            return {value_.empty() ? CellKind::Empty : CellKind::Error, value_};
        case ValueType::Boolean:
            if (value_.empty())
                return {CellKind::Empty, {}};
            return {CellKind::Boolean, value_ == "1" || value_ == "true" ? "TRUE" : "FALSE"};
        case ValueType::Number:
            break;
        }
        if (value_.empty())
            return {CellKind::Empty, {}};
        if (const auto number = parseNumber(value_)) {
            numberValue_ = *number;
            return {CellKind::Number,
                    isShortestNumberText(value_) ? std::string_view(value_) : formatNumber(*number, number_)};
        }
        return {CellKind::Text, value_};
    }

    const SharedStrings& shared_;
    std::string label_;
    Row& row_;
    std::size_t width_;
    XmlStream* stream_ = nullptr;
    std::size_t nextRow_ = 0;
    std::size_t nextCol_ = 0;
    std::size_t col_ = 0;
    ValueType type_ = ValueType::Number;
    std::string value_;  // the text of <v>
    std::string inline_; // the text of <is>
    NumberBuffer number_;
    double numberValue_ = 0; // the value of the last number cell
    bool inRow_ = false;
    bool inCell_ = false;
    bool inValue_ = false;
    bool inInline_ = false;
    bool inInlineText_ = false;
    bool hasInline_ = false;
    int phonetic_ = 0;
};

// Holds the archive and the shared strings it reads, so it stays usable after its workbook is gone.
class XlsxCursor : public RowCursor {
public:
    XlsxCursor(std::shared_ptr<const ZipArchive> zip, const std::string& part,
               std::shared_ptr<const SharedStrings> sharedStrings, std::size_t width)
        : zip_(std::move(zip)), shared_(std::move(sharedStrings)),
          source_(std::make_unique<CountingSource>(zip_->open(part))),
          handler_(*shared_, zip_->label() + " (" + part + ")", pending_, width),
          stream_(*source_, handler_, zip_->label() + " (" + part + ")") {
        handler_.attach(&stream_);
    }

    bool next(Row& row) override {
        if (!havePending_ && !ended_) {
            havePending_ = stream_.run();
            ended_ = !havePending_;
        }
        if (!havePending_)
            return false;
        if (nextIndex_ < pending_.index) {
            row.clear(nextIndex_++, 0);
            return true;
        }
        std::swap(row, pending_);
        havePending_ = false;
        nextIndex_ = row.index + 1;
        return true;
    }

    std::uint64_t bytesRead() const override { return source_->bytesRead(); }

private:
    std::shared_ptr<const ZipArchive> zip_;
    std::shared_ptr<const SharedStrings> shared_;
    std::unique_ptr<CountingSource> source_;
    Row pending_;
    SheetHandler handler_;
    XmlStream stream_;
    bool havePending_ = false;
    bool ended_ = false;
    std::size_t nextIndex_ = 0;
};

class XlsxWorkbook : public Workbook {
public:
    XlsxWorkbook(std::shared_ptr<const ZipArchive> zip, std::vector<std::string> names,
                 std::vector<XlsxSheet> sheets, SharedStrings sharedStrings)
        : Workbook(zip->label(), std::move(names)), zip_(std::move(zip)), sheets_(std::move(sheets)),
          shared_(std::make_shared<const SharedStrings>(std::move(sharedStrings))) {}

    std::unique_ptr<RowCursor> rows(std::size_t sheet) const override {
        XlsxSheet& entry = sheets_.at(sheet);
        if (!entry.widthKnown) {
            entry.width = measureWidth(entry.part);
            entry.widthKnown = true;
        }
        return std::make_unique<XlsxCursor>(zip_, entry.part, shared_, entry.width);
    }

private:
    // The sheet's used width: from its <dimension> when present, else by a first pass.
    std::size_t measureWidth(const std::string& part) const {
        auto source = zip_->open(part);
        Row scratch;
        const std::string label = zip_->label() + " (" + part + ")";
        SheetHandler handler(*shared_, label, scratch, 0);
        handler.scanOnly = true;
        // A <dimension> comes before the rows; stop reading as soon as it has been seen.
        struct DimensionProbe : XmlHandler {
            SheetHandler& inner;
            XmlStream* stream = nullptr;
            explicit DimensionProbe(SheetHandler& h) : inner(h) {}
            void startElement(std::string_view name, const XmlAttributes& a) override {
                inner.startElement(name, a);
                if (name == "dimension" || name == "sheetData")
                    stream->pause();
            }
            void endElement(std::string_view name) override { inner.endElement(name); }
            void characters(std::string_view text) override { inner.characters(text); }
        } probe(handler);
        XmlStream stream(*source, probe, label);
        probe.stream = &stream;
        stream.run();
        if (handler.hasDimension)
            return handler.dimensionWidth;
        auto full = zip_->open(part);
        XmlStream scan(*full, handler, label);
        scan.run();
        return handler.measuredWidth;
    }

    std::shared_ptr<const ZipArchive> zip_;
    mutable std::vector<XlsxSheet> sheets_;
    std::shared_ptr<const SharedStrings> shared_;
};

// The workbook part named by the package relationships, or the usual name.
std::string workbookPart(const ZipArchive& zip) {
    for (const auto& [id, rel] : readRelationships(zip, ""))
        if (rel.type == "officeDocument" && zip.has(rel.target))
            return rel.target;
    return "xl/workbook.xml";
}

} // namespace

std::unique_ptr<Workbook> openXlsx(std::shared_ptr<const ZipArchive> zip) {
    const std::string part = workbookPart(*zip);
    if (part.ends_with(".bin") && zip->has(part))
        throw WorkbookError(binaryWorkbookMessage(zip->label()));
    const auto workbookXml = zip->readAll(part);
    if (!workbookXml)
        return nullptr;
    WorkbookHandler workbook;
    MemorySource workbookSource(*workbookXml);
    XmlStream(workbookSource, workbook, zip->label() + " (" + part + ")").run();

    const auto relationships = readRelationships(*zip, part);
    std::vector<std::string> names;
    std::vector<XlsxSheet> sheets;
    std::map<std::string, std::string> sheetOfPart; // keeps every part to one sheet, so each is read once
    for (const auto& entry : workbook.sheets) {
        if (entry.relationshipId.empty())
            continue; // a sheet entry without a part (r:id=""), as Excel leaves it out
        const auto rel = relationships.find(entry.relationshipId);
        if (rel != relationships.end() && rel->second.type != "worksheet")
            continue; // chart sheets and dialog sheets hold no cells
        if (rel == relationships.end() || !zip->has(rel->second.target))
            throw WorkbookError(zip->label() + ": the part of worksheet \"" + entry.name + "\" is missing");
        const auto [earlier, isNew] = sheetOfPart.emplace(ascii::lowerCase(rel->second.target), entry.name);
        if (!isNew)
            throw WorkbookError(zip->label() + ": the worksheets \"" + earlier->second + "\" and \"" +
                                entry.name + "\" name the same part " + rel->second.target);
        names.push_back(entry.name);
        sheets.push_back({rel->second.target});
    }

    // The shared strings named by a relationship, else where they usually lie.
    std::string stringsPart = directoryOf(part) + "sharedStrings.xml";
    for (const auto& [id, rel] : relationships)
        if (rel.type == "sharedStrings")
            stringsPart = rel.target;
    std::vector<std::string> sharedStrings;
    if (zip->has(stringsPart)) {
        SharedStringsHandler handler(zip->label());
        auto source = zip->open(stringsPart);
        XmlStream(*source, handler, zip->label() + " (" + stringsPart + ")").run();
        sharedStrings = std::move(handler.strings);
    }
    return std::make_unique<XlsxWorkbook>(std::move(zip), std::move(names), std::move(sheets),
                                          std::move(sharedStrings));
}

} // namespace cohort
