// SPDX-License-Identifier: GPL-3.0-or-later
// The archive the benchmarks work on: archive records with every number field filled, names of
// many spellings, dates of birth and of sampling.
#pragma once

#include "csf_app/archive/item_store.h"
#include "csf_app/archive/record_kind.h"
#include "csf_app/calc/record.h"

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace bench_archive {

inline const char* const Surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer",  "Weber",    "Meyer",
                                       "Wagner", "Becker",  "Schulz",    "Hoffmann", "Schäfer",  "Koch",
                                       "Bauer",  "Richter", "Klein",     "Wolf",     "Schröder", "Neumann",
                                       "Zoë",    "Jörgens", "Åberg"};

inline csf::Record archiveRecord(std::int32_t id) {
    csf::Record r;
    const auto fields = csf::tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const int n = static_cast<int>(i);
        switch (fields[i].type) {
        case csf::FieldType::Double:
            r.setValue(n, csf::Value{(id % 997) * 0.1 + n});
            break;
        case csf::FieldType::Integer:
            r.setValue(n, csf::Value{std::int32_t{n}});
            break;
        case csf::FieldType::Boolean:
            r.setValue(n, csf::Value{(id + n) % 41 == 0});
            break;
        default:
            break;
        }
    }
    r.setInteger("ID", id);
    r.setInteger(csf::kRecordKindField, static_cast<int>(csf::RecordKind::Archive));
    r.setInteger("CSF_ITEM_ID", 99 + id);
    r.setInteger("AGE", id % 90);
    r.setString("NAME", std::string(Surnames[id % std::size(Surnames)]) + ", Patient " + std::to_string(id));
    r.setString(csf::kBirthDateField, "1950-01-01");
    r.setString("SAMPLE_DATE",
                "20" + std::to_string(10 + id % 15) + "-0" + std::to_string(1 + id % 9) + "-15");
    r.setDouble("ALB_Q", 2 + (id % 150) * 0.1);
    return r;
}

// Writes an archive of `count` records with IDs 1 to count.
inline void writeBenchArchive(const std::filesystem::path& file, int count) {
    std::vector<csf::Record> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int id = 1; id <= count; ++id)
        records.push_back(archiveRecord(id));
    csf::ItemStore(file).writeAll(records, count + 1);
}

} // namespace bench_archive
