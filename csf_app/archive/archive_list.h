// SPDX-License-Identifier: GPL-3.0-or-later
// The list of archive records (kind 1) read straight from ITEM.DB: one row per record with the
// columns the archive view lists, filtered by a search text and sorted by any column. It
// reads through its own connection, so it sees every post and delete the store has committed.
#pragma once

#include "csf_app/calc/record.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace csf {

class Session;

enum class ArchiveListColumn { RecordNumber, Name, SamplingDate, AlbQ, AboveAgeLimit, IndexRaised };

struct ArchiveListRow {
    std::int32_t id = 0;                      // the record's key
    std::optional<std::int32_t> recordNumber; // CSF_ITEM_ID
    std::string name;
    std::optional<Date> samplingDate;
    std::optional<double> albQ;
    bool aboveAgeLimit = false; // ALB_Q above the limit of the record's age
    bool indexRaised = false;   // an antibody index classed as raised

    bool operator==(const ArchiveListRow&) const = default;
};

struct ArchiveListQuery {
    // Matches the name (case and accents ignored) or the record number, anywhere in the text;
    // blanks around it do not count; empty lists every record.
    std::string search;
    ArchiveListColumn sortBy = ArchiveListColumn::RecordNumber;
    bool descending = false; // ties are always in ID order
};

class ArchiveList {
public:
    // Opens the archive read-only; throws ArchiveError when it cannot be read.
    explicit ArchiveList(const std::filesystem::path& archive);
    ~ArchiveList();
    ArchiveList(const ArchiveList&) = delete;
    ArchiveList& operator=(const ArchiveList&) = delete;

    std::vector<ArchiveListRow> rows(const ArchiveListQuery& query) const;

private:
    std::filesystem::path path_;
    std::unique_ptr<Session> session_;
    bool hasSamplingDate_ = true;
};

// The index that holds every column of the list, so listing reads the index and not the
// records; ItemStore creates it in every archive file.
std::string archiveListIndexSql();

} // namespace csf
