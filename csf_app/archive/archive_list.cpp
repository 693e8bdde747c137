// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_list.h"

#include "csf_app/archive/record_kind.h"
#include "csf_app/archive/search_text.h"
#include "csf_app/archive/sqlite_session.h"
#include "csf_app/calc/antibodies.h"
#include "csf_app/calc/reference_curves.h"
#include "csf_app/calc/sampling_age.h"

#include <new>
#include <sqlite3.h>
#include <stdexcept>

namespace csf {

namespace {

std::string raisedIndexColumns(std::string_view separator) {
    std::string sql;
    for (const Antibody& ab : antibodies())
        sql += (sql.empty() ? "" : std::string(separator)) + "\"" + std::string(ab.key) + "_p\"";
    return sql;
}

// A stored date text; nothing when it is empty or no date.
std::optional<Date> storedDate(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    try {
        return parseDate(text);
    } catch (const FieldError&) {
        return std::nullopt;
    }
}

// The text of a function argument; empty for NULL.
std::string_view argumentText(sqlite3_value* arg) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arg));
    return text ? text : "";
}

// Runs the body of a SQL function; an exception must not pass through SQLite, so it becomes
// the function's error and fails the statement.
template <class F> void asSqlFunction(sqlite3_context* context, F body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

// above_age_limit(ALB_Q, AGE, Geburtsdatum, SAMPLE_DATE): the albumin colour check.
void aboveAgeLimit(sqlite3_context* context, int, sqlite3_value** args) {
    asSqlFunction(context, [&] {
        const double albQ = sqlite3_value_double(args[0]);
        const std::string ageText = sqlite3_value_type(args[1]) == SQLITE_NULL
                                        ? std::string()
                                        : std::to_string(sqlite3_value_int(args[1]));
        const auto age = samplingAge(storedDate(argumentText(args[2])), storedDate(argumentText(args[3])));
        sqlite3_result_int(context, albQAboveAgeLimit(age, ageText, albQ) ? 1 : 0);
    });
}

// search_fold(text): the text as the search compares it.
void searchFold(sqlite3_context* context, int, sqlite3_value** args) {
    asSqlFunction(context, [&] {
        const std::string folded = foldForSearch(argumentText(args[0]));
        sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
    });
}

// The sampling date came with schema version 1; a file of version 0 (read, not upgraded, where it
// may not be written) lists none.
std::string_view orderTerm(ArchiveListColumn column, bool hasSamplingDate) {
    switch (column) {
    case ArchiveListColumn::RecordNumber:
        return "CSF_ITEM_ID";
    case ArchiveListColumn::Name:
        return "search_fold(NAME)";
    case ArchiveListColumn::SamplingDate:
        return hasSamplingDate ? "SAMPLE_DATE" : "NULL";
    case ArchiveListColumn::AlbQ:
        return "ALB_Q";
    case ArchiveListColumn::AboveAgeLimit:
        return "above";
    case ArchiveListColumn::IndexRaised:
        return "raised";
    }
    return "ID";
}

constexpr const char* kDoing = "list";

std::string trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

std::string archiveListIndexSql() {
    return "CREATE INDEX IF NOT EXISTS \"TblItemList\" ON \"TblItem\" (Satzart, CSF_ITEM_ID, ID, NAME, "
           "SAMPLE_DATE, ALB_Q, AGE, Geburtsdatum, " +
           raisedIndexColumns(", ") + ")";
}

ArchiveList::ArchiveList(const std::filesystem::path& archive)
    // One thread uses the connection.
    : path_(archive),
      session_(std::make_unique<Session>(path_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, path_, kDoing)) {
    // The file is read through a memory map, not copied page by page.
    session_->exec("PRAGMA mmap_size = 1073741824", kDoing);
    session_->check(sqlite3_create_function(session_->db(), "above_age_limit", 4,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, aboveAgeLimit,
                                            nullptr, nullptr),
                    kDoing);
    session_->check(sqlite3_create_function(session_->db(), "search_fold", 1,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, searchFold, nullptr,
                                            nullptr),
                    kDoing);
    Statement column(*session_, "SELECT 1 FROM pragma_table_info('TblItem') WHERE name = 'SAMPLE_DATE'",
                     kDoing);
    hasSamplingDate_ = column.step();
}

ArchiveList::~ArchiveList() = default;

std::vector<ArchiveListRow> ArchiveList::rows(const ArchiveListQuery& query) const {
    const std::string search = trimmed(query.search);
    const std::string sampled = hasSamplingDate_ ? "SAMPLE_DATE" : "NULL";
    std::string sql = "SELECT ID, CSF_ITEM_ID, NAME, " + sampled +
                      ", ALB_Q, (ALB_Q > ?3 AND above_age_limit(ALB_Q, AGE, Geburtsdatum, " + sampled +
                      ")) IS 1 AS above, (" + raisedIndexColumns(" OR ") +
                      ") IS 1 AS raised FROM \"TblItem\" WHERE " +
                      std::string(viewFilter(RecordKind::Archive));
    if (!search.empty())
        sql += " AND (instr(search_fold(NAME), ?1) > 0 OR instr(CAST(CSF_ITEM_ID AS TEXT), ?2) > 0)";
    sql += " ORDER BY " + std::string(orderTerm(query.sortBy, hasSamplingDate_)) +
           (query.descending ? " DESC" : "") + ", ID";

    Statement stmt(*session_, sql, kDoing);
    // No age limit lies below this one, so a smaller quotient needs no check.
    stmt.bindDouble(3, albuminAgeLimit(1));
    if (!search.empty()) {
        stmt.bindText(1, foldForSearch(search));
        stmt.bindText(2, search);
    }

    std::vector<ArchiveListRow> out;
    while (stmt.step()) {
        ArchiveListRow row;
        row.id = static_cast<std::int32_t>(stmt.columnInteger(0));
        if (stmt.columnType(1) == SQLITE_INTEGER)
            row.recordNumber = static_cast<std::int32_t>(stmt.columnInteger(1));
        row.name = stmt.columnText(2);
        row.samplingDate = storedDate(stmt.columnText(3));
        if (stmt.columnType(4) != SQLITE_NULL)
            row.albQ = stmt.columnDouble(4);
        row.aboveAgeLimit = stmt.columnInteger(5) != 0;
        row.indexRaised = stmt.columnInteger(6) != 0;
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace csf
