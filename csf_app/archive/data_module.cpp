// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/data_module.h"

#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/before_post.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <unistd.h>

namespace csf {

namespace {

// Why an archive that can be read may not be changed: the file or its folder may not be written
// (permissions, a read-only file system). Nothing when both may be, or the file cannot be read.
std::optional<std::string> writeRefusal(const std::filesystem::path& archive) {
    if (::access(archive.c_str(), R_OK) != 0)
        return std::nullopt;
    const std::filesystem::path folder = archive.has_parent_path() ? archive.parent_path() : ".";
    for (const std::filesystem::path& p : {folder, archive}) {
        if (::access(p.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS && errno != EPERM))
            continue;
        return "The archive " + archive.string() + " cannot be changed: " +
               (p == archive ? std::string("the file") : "its folder " + p.string()) +
               " may not be written (" + std::strerror(errno) + ").";
    }
    return std::nullopt;
}

} // namespace

Tdm::Tdm(std::filesystem::path archive) : path_(std::move(archive)) {
    TblItem.setBeforePost(TblItemBeforePost);
    try {
        if (const std::optional<std::string> refusal = writeRefusal(path_)) {
            // No lock either: it is a file in the same folder. Reading needs none, SQLite's own
            // locks keep a reader from seeing half a write.
            openForReading(*refusal,
                           "until the file and its folder may be written and the program is restarted",
                           "the archive may not be changed");
        } else {
            lock_ = std::make_unique<ArchiveLock>(path_);
            openStore();
        }
    } catch (const ArchiveInUseError&) {
        throw;
    } catch (const ArchiveError& e) {
        store_.reset();
        TblItem.load({}, 1);
        messages_.push_back(
            std::string(e.what()) +
            "\nThe program goes on without the archive; nothing is saved until it is restarted.");
        savingRefusal_ = "No archive: nothing can be saved.";
    }
    TblItem.setSink(saving() ? store_.get() : nullptr);
}

void Tdm::openStore() {
    try {
        try {
            store_ = std::make_unique<ItemStore>(path_);
        } catch (const ArchiveNewerError& e) {
            openForReading(e.what(), "until this program is updated",
                           "the archive comes from a newer version of this program");
            return;
        }
        attachStore();
    } catch (const ArchiveDamagedError& e) {
        store_.reset();
        const std::filesystem::path aside = keepDamagedAside(path_, std::time(nullptr));
        messages_.push_back(std::string(e.what()) + "\nThe file was kept as " + aside.string() +
                            " and a new archive " + path_.string() +
                            " was started with the example cases only.");
        store_ = std::make_unique<ItemStore>(path_);
        TblItem.load({}, 1);
    }
}

void Tdm::openForReading(const std::string& why, const std::string& until, const std::string& shortWhy) {
    try {
        store_ = std::make_unique<ItemStore>(path_, ItemStore::Access::ReadOnly);
        attachStore();
    } catch (const ArchiveDamagedError& e) {
        // A file this program cannot read is not known to be damaged: a later version may
        // read it, so it stays where it is.
        throw ArchiveError(why + "\n" + e.what());
    }
    messages_.push_back(why +
                        "\nIt is open for reading only: its records can be looked at, but nothing can be "
                        "saved or deleted " +
                        until + ".");
    savingRefusal_ = "Open for reading only: " + shortWhy + ".";
}

void Tdm::attachStore() {
    // Every value is read once here, so a damaged file is found at the start and not when a
    // record of it is shown; the table then keeps the keys and reads what it shows.
    store_->checkValues();
    ItemStore::Keys keys = store_->keys();
    TblItem.attach(*store_, std::move(keys.keys), keys.nextId);
}

Tdm::~Tdm() {
    DataModuleDestroy();
}

void Tdm::DataModuleDestroy() {
    TblItem.cancel();
}

} // namespace csf
