// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_copy.h"

#include "csf_app/archive/archive_error.h"

#include <map>
#include <string>

namespace csf {

namespace {

std::map<std::int32_t, Record> byId(std::vector<Record> records) {
    std::map<std::int32_t, Record> out;
    for (Record& r : records)
        out.emplace(r.asInteger("ID"), std::move(r));
    return out;
}

} // namespace

ArchiveCopy copyArchive(const ArchiveStore& from, ArchiveStore& to) {
    ArchiveCopy out;
    const std::map<std::int32_t, Record> target = byId(to.load().records);
    std::vector<const Record*> copied;
    const ArchiveStore::Contents source = from.load();
    for (const Record& r : source.records) {
        const auto there = target.find(r.asInteger("ID"));
        if (there == target.end()) {
            to.recordPosted(r);
            copied.push_back(&r);
        } else if (there->second == r) {
            ++out.alreadyThere;
        } else {
            out.differing.push_back(r.asInteger("ID"));
        }
    }
    const std::map<std::int32_t, Record> written = byId(to.load().records);
    for (const Record* r : copied) {
        const auto found = written.find(r->asInteger("ID"));
        if (found == written.end() || !(found->second == *r))
            throw ArchiveError("The record with ID " + std::to_string(r->asInteger("ID")) +
                               " reads back from the target archive other than it was copied.");
    }
    out.copied = static_cast<int>(copied.size());
    return out;
}

} // namespace csf
