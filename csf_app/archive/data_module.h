// Tdm, the data module of the CSF app: owns the archive table TblItem and its file ITEM.DB
// from start to exit. It holds the file's lock for its whole life, so a second running program
// cannot change the same archive, and it writes every post and delete to the file at once.
//
// The CSF app's archive from start to exit:
//     Tdm dm(default_archive_path());     // ArchiveInUseError: tell the user and quit
//     ArchiveWriteAtExit writeAtExit(dm, report);
//     ... show dm.messages() ...
//     start_archive(dm.TblItem, Bsp_arr, CalcEnabled, numbers);
//     CsfViewModel view(dm.TblItem, numbers);
//     ...                                 // leaving the scope writes the archive
#pragma once

#include "archive_lock.h"
#include "archive_table.h"
#include "item_store.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace csf {

class Tdm {
public:
    // Locks the archive and loads it into TblItem (a missing file is created empty). Throws ArchiveInUseError
    // when another program holds the archive: this one must not go on with it, and has written nothing. A
    // damaged file is renamed aside and a new one started; a file (or folder, or lock file) that cannot be
    // read or made leaves the table empty and nothing is written while the program runs. Both are told in
    // messages().
    explicit Tdm(std::filesystem::path archive);

    // The table; its before-post rule is TblItemBeforePost.
    ArchiveTable TblItem;

    // What the user is to be told after the start (empty when all went well).
    const std::vector<std::string>& messages() const { return messages_; }
    // Whether changes reach the file.
    bool saving() const { return store_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    // The end of the program: drops a pending edit (it is not posted) and writes the whole
    // table to the file in one transaction. Throws ArchiveError when the write fails; the file
    // then holds what was posted before. ArchiveWriteAtExit calls it.
    void DataModuleDestroy();

private:
    void openStore();

    std::filesystem::path path_;
    std::unique_ptr<ArchiveLock> lock_;
    std::unique_ptr<ItemStore> store_;
    std::vector<std::string> messages_;
};

// Writes the archive (Tdm::DataModuleDestroy) when it leaves its scope. Made after the data
// module and before the window that uses it, it runs once the window is gone. A failed write
// is handed to report: a destructor must not throw.
class ArchiveWriteAtExit {
public:
    ArchiveWriteAtExit(Tdm& dm, std::function<void(const std::exception&)> report);
    ~ArchiveWriteAtExit();
    ArchiveWriteAtExit(const ArchiveWriteAtExit&) = delete;
    ArchiveWriteAtExit& operator=(const ArchiveWriteAtExit&) = delete;

private:
    Tdm& dm_;
    std::function<void(const std::exception&)> report_;
};

} // namespace csf
