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

// The schema version stored in the file; throws ArchiveDamagedError for a negative one.
int schemaVersion(const Session& s);

// The fields of TblItem in a file of schema `version`; a later version than this program's
// gives every field this program knows (those come first in every later version).
std::span<const FieldDef> fieldsOfVersion(int version);

// Whether the file's TblItem may hold fields after `fields` (one of a later version does).
enum class LaterFields { Refused, Allowed };

// Throws ArchiveDamagedError unless the file holds TblItem with `fields` first (and nothing
// else unless `later` allows it) and both index definitions.
void checkSchema(const Session& s, std::span<const FieldDef> fields, LaterFields later);

// Brings a file of an earlier schema version to the current one in place, one transaction per
// version: each adds the columns of its fields (empty in every record) and stores its number,
// so a killed program leaves the file at a version it had, never between two.
// Throws ArchiveNewerError when the file comes from a later version of the program,
// ArchiveDamagedError when it is not an archive of its stated version, ArchiveError when it
// cannot be written.
void upgradeSchema(const Session& s);

// The statement that writes one record, its fields bound in stored order from parameter 1.
std::string insertSql();

} // namespace csf
