// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the stored archive of the current schema version for the upgrade tests:
//     write_stored_version tests/csf_app/archive/data/ITEM_version_N.DB
#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/item_store.h"
#include "tests/csf_app/archive/stored_records.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 || std::filesystem::exists(argv[1])) {
        std::cerr << "usage: write_stored_version NEW-FILE (a file that does not exist yet)\n";
        return 2;
    }
    try {
        csf::ItemStore store(argv[1]);
        store.writeAll(csf::test::storedRecords(), csf::test::kStoredNextId);
    } catch (const csf::ArchiveError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
