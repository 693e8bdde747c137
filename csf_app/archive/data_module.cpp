// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/data_module.h"

#include "csf_app/archive/archive_error.h"
#include "csf_app/archive/before_post.h"

#include <ctime>

namespace csf {

Tdm::Tdm(std::filesystem::path archive) : path_(std::move(archive)) {
    TblItem.setBeforePost(TblItemBeforePost);
    try {
        lock_ = std::make_unique<ArchiveLock>(path_);
        openStore();
    } catch (const ArchiveInUseError&) {
        throw;
    } catch (const ArchiveError& e) {
        store_.reset();
        TblItem.load({}, 1);
        messages_.push_back(
            std::string(e.what()) +
            "\nThe program goes on without the archive; nothing is saved until it is restarted.");
    }
    TblItem.setSink(saving() ? store_.get() : nullptr);
}

void Tdm::openStore() {
    try {
        try {
            store_ = std::make_unique<ItemStore>(path_);
        } catch (const ArchiveNewerError& e) {
            openForReading(e.what());
            return;
        }
        ItemStore::Contents contents = store_->load();
        TblItem.load(std::move(contents.records), contents.nextId);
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

void Tdm::openForReading(const std::string& why) {
    try {
        store_ = std::make_unique<ItemStore>(path_, ItemStore::Access::ReadOnly);
        ItemStore::Contents contents = store_->load();
        TblItem.load(std::move(contents.records), contents.nextId);
    } catch (const ArchiveDamagedError& e) {
        // A file this program cannot read is not known to be damaged: a later version may
        // read it, so it stays where it is.
        throw ArchiveError(why + "\n" + e.what());
    }
    messages_.push_back(why +
                        "\nIt is open for reading only: its records can be looked at, but nothing can be "
                        "saved or deleted until this program is updated.");
}

Tdm::~Tdm() {
    DataModuleDestroy();
}

void Tdm::DataModuleDestroy() {
    TblItem.cancel();
}

} // namespace csf
