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
    TblItem.setSink(store_.get());
}

void Tdm::openStore() {
    try {
        store_ = std::make_unique<ItemStore>(path_);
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

Tdm::~Tdm() {
    DataModuleDestroy();
}

void Tdm::DataModuleDestroy() {
    TblItem.cancel();
}

} // namespace csf
