// SPDX-License-Identifier: GPL-3.0-or-later
// Tdm, the data module of the CSF app: owns the archive table TblItem and its file ITEM.DB
// from start to exit. It holds the file's lock for its whole life, so a second running program
// cannot change the same archive, and it writes every post and delete to the file at once. The
// table reads the records from the file as it shows them; it holds only their keys.
//
// The CSF app's archive from start to exit:
//     Tdm dm(defaultArchivePath());     // ArchiveInUseError: tell the user and quit
//     ... show dm.messages() ...
//     startArchive(dm.TblItem, Bsp_arr, CalcEnabled, numbers);
//     CsfViewModel view(dm.TblItem, numbers);
//     ...                                 // leaving the scope drops a pending edit
#pragma once

#include "csf_app/archive/archive_lock.h"
#include "csf_app/archive/archive_table.h"
#include "csf_app/archive/item_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace csf {

class Tdm {
public:
    // Locks the archive and loads it into TblItem (a missing file is created empty). Throws ArchiveInUseError
    // when another program holds the archive: this one must not go on with it, and has written nothing. A
    // damaged file is renamed aside and a new one started; one of a later version, or one that may not be
    // written, is read and never changed; a file (or folder, or lock file) that cannot be read or made leaves
    // the table empty and nothing is written while the program runs. Each is told in messages().
    explicit Tdm(std::filesystem::path archive);

    // The table; its before-post rule is TblItemBeforePost.
    ArchiveTable TblItem;

    // What the user is to be told after the start (empty when all went well).
    const std::vector<std::string>& messages() const { return messages_; }
    // Whether changes reach the file.
    bool saving() const { return store_ != nullptr && !store_->readOnly(); }
    // Whether the archive's records were read from a file that this program must not change
    // (one of a later version, or one whose file or folder may not be written).
    bool readingOnly() const { return store_ != nullptr && store_->readOnly(); }
    // Why nothing can be saved, in a line for the window's title or status line; empty while
    // saving.
    const std::string& savingRefusal() const { return savingRefusal_; }
    const std::filesystem::path& path() const { return path_; }

    // Drops a pending edit: what was not posted is not kept. Every post and delete was written
    // to the file when it happened, so nothing is left to write.
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // The end of the program, run by the destructor.
    void DataModuleDestroy();

private:
    void openStore();
    void attachStore();
    // Opens the archive for reading only; `why` and `until` (when saving will work again) tell the
    // user at the start, `shortWhy` in savingRefusal().
    void openForReading(const std::string& why, const std::string& until, const std::string& shortWhy);

    std::filesystem::path path_;
    std::unique_ptr<ArchiveLock> lock_;
    std::unique_ptr<ItemStore> store_;
    std::vector<std::string> messages_;
    std::string savingRefusal_;
};

} // namespace csf
