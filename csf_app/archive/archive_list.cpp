// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive_list.h"

#include "antibodies.h"
#include "archive_error.h"
#include "record_kind.h"
#include "reference_curves.h"
#include "sampling_age.h"
#include "search_text.h"

#include <sqlite3.h>

namespace csf {

namespace {

std::string raisedIndexColumns(std::string_view separator) {
    std::string sql;
    for (const Antibody& ab : antibodies())
        sql += (sql.empty() ? "" : std::string(separator)) + "\"" + std::string(ab.key) + "_p\"";
    return sql;
}

// A stored date text; nothing when it is empty or no date.
std::optional<Date> storedDate(const unsigned char* text) {
    if (!text)
        return std::nullopt;
    try {
        return parseDate(reinterpret_cast<const char*>(text));
    } catch (const FieldError&) {
        return std::nullopt;
    }
}

// above_age_limit(ALB_Q, AGE, Geburtsdatum, SAMPLE_DATE): the albumin colour check.
void aboveAgeLimit(sqlite3_context* context, int, sqlite3_value** args) {
    const double albQ = sqlite3_value_double(args[0]);
    const std::string ageText = sqlite3_value_type(args[1]) == SQLITE_NULL
                                    ? std::string()
                                    : std::to_string(sqlite3_value_int(args[1]));
    const auto age =
        samplingAge(storedDate(sqlite3_value_text(args[2])), storedDate(sqlite3_value_text(args[3])));
    sqlite3_result_int(context, albQAboveAgeLimit(age, ageText, albQ) ? 1 : 0);
}

// search_fold(text): the text as the search compares it.
void searchFold(sqlite3_context* context, int, sqlite3_value** args) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const std::string folded = foldForSearch(text ? text : "");
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

std::string_view orderTerm(ArchiveListColumn column) {
    switch (column) {
    case ArchiveListColumn::RecordNumber:
        return "CSF_ITEM_ID";
    case ArchiveListColumn::Name:
        return "search_fold(NAME)";
    case ArchiveListColumn::SamplingDate:
        return "SAMPLE_DATE";
    case ArchiveListColumn::AlbQ:
        return "ALB_Q";
    case ArchiveListColumn::AboveAgeLimit:
        return "above";
    case ArchiveListColumn::IndexRaised:
        return "raised";
    }
    return "ID";
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return std::string(text);
}

[[noreturn]] void fail(sqlite3* db, const std::filesystem::path& path) {
    throw ArchiveError("Cannot list the archive " + path.string() + ": " +
                       (db ? sqlite3_errmsg(db) : "no memory"));
}

} // namespace

std::string archiveListIndexSql() {
    return "CREATE INDEX IF NOT EXISTS \"TblItemList\" ON \"TblItem\" (Satzart, CSF_ITEM_ID, ID, NAME, "
           "SAMPLE_DATE, ALB_Q, AGE, Geburtsdatum, " +
           raisedIndexColumns(", ") + ")";
}

ArchiveList::ArchiveList(const std::filesystem::path& archive) : path_(archive) {
    // One thread uses the connection; the file is read through a memory map, not copied page
    // by page.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function(db_, "above_age_limit", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                aboveAgeLimit, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function(db_, "search_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                searchFold, nullptr, nullptr) != SQLITE_OK) {
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "no memory";
        sqlite3_close(db_);
        throw ArchiveError("Cannot list the archive " + path_.string() + ": " + reason);
    }
}

ArchiveList::~ArchiveList() {
    sqlite3_close(db_);
}

std::vector<ArchiveListRow> ArchiveList::rows(const ArchiveListQuery& query) const {
    const std::string search = trimmed(query.search);
    std::string sql =
        "SELECT ID, CSF_ITEM_ID, NAME, SAMPLE_DATE, ALB_Q, "
        "(ALB_Q > ?3 AND above_age_limit(ALB_Q, AGE, Geburtsdatum, SAMPLE_DATE)) IS 1 AS above, (" +
        raisedIndexColumns(" OR ") + ") IS 1 AS raised FROM \"TblItem\" WHERE " +
        std::string(view_filter(RecordKind::Archive));
    if (!search.empty())
        sql += " AND (instr(search_fold(NAME), ?1) > 0 OR instr(CAST(CSF_ITEM_ID AS TEXT), ?2) > 0)";
    sql += " ORDER BY " + std::string(orderTerm(query.sortBy)) + (query.descending ? " DESC" : "") + ", ID";

    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        fail(db_, path_);
    // No age limit lies below this one, so a smaller quotient needs no check.
    sqlite3_bind_double(stmt, 3, albuminAgeLimit(1));
    const std::string folded = foldForSearch(search);
    if (!search.empty()) {
        sqlite3_bind_text(stmt, 1, folded.data(), static_cast<int>(folded.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, search.data(), static_cast<int>(search.size()), SQLITE_STATIC);
    }

    std::vector<ArchiveListRow> out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ArchiveListRow row;
        row.id = sqlite3_column_int(stmt, 0);
        if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER)
            row.recordNumber = sqlite3_column_int(stmt, 1);
        if (const auto* name = sqlite3_column_text(stmt, 2))
            row.name = reinterpret_cast<const char*>(name);
        row.samplingDate = storedDate(sqlite3_column_text(stmt, 3));
        if (sqlite3_column_type(stmt, 4) != SQLITE_NULL)
            row.albQ = sqlite3_column_double(stmt, 4);
        row.aboveAgeLimit = sqlite3_column_int(stmt, 5) != 0;
        row.indexRaised = sqlite3_column_int(stmt, 6) != 0;
        out.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail(db_, path_);
    return out;
}

} // namespace csf
