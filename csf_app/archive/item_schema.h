// SPDX-License-Identifier: GPL-3.0-or-later
// The schema of ITEM.DB: the table TblItem with one column per archive field in stored order,
// the indexes TblItemID and TblItemName, and the schema version in the file's user_version.
// Creates a new archive file, checks an existing one and brings an older one up to date.
#pragma once

#include "csf_app/calc/record.h"

#include <filesystem>
#include <span>
#include <string>

namespace csf {

class Session;

// Writes an archive without records under a temporary name and renames it to `path`.
void createEmptyArchive(const std::filesystem::path& path);

// Throws ArchiveDamagedError unless the file holds TblItem with exactly `fields` and both
// index definitions.
void checkSchema(const Session& s, std::span<const FieldDef> fields);

// Brings a file of an earlier schema version to the current one in place: one transaction adds
// the columns of the later fields (empty in every record) and stores the new version.
// Throws ArchiveDamagedError when the file is not an archive of its stated version,
// ArchiveError when it comes from a later version of the program or cannot be written.
void upgradeSchema(const Session& s);

// The statement that writes one record, its fields bound in stored order from parameter 1.
std::string insertSql();

} // namespace csf
