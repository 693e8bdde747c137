// SPDX-License-Identifier: GPL-3.0-or-later
// Shared helpers of the archive tests: a private data folder per test (XDG_DATA_HOME points
// into it) and the CSF app's archive start as the main window runs it.
#pragma once

#include "csf_app/archive/archive_location.h"
#include "csf_app/archive/archive_startup.h"
#include "csf_app/archive/data_module.h"
#include "csf_app/pages/csf_view_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace csf::test {

// A fresh folder, removed afterwards, used as XDG_DATA_HOME.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/csf_archive_test_XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", root_.c_str(), 1);
        path_ = defaultArchivePath();
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The archive file of this test: <root>/Spinora3/ITEM.DB.
    const std::filesystem::path& archive() const { return path_; }

    std::filesystem::path root_;
    std::filesystem::path path_;
};

// The archive side of the CSF app from start to exit: Tdm, then the main window's part.
struct App {
    Tdm dm;
    ExampleTable Bsp_arr{};
    bool CalcEnabled = false;
    RecordNumbers numbers;
    CsfViewModel view{dm.TblItem, numbers};

    explicit App(const std::filesystem::path& archive) : dm(archive) {
        startArchive(dm.TblItem, Bsp_arr, CalcEnabled, numbers);
    }
    ArchiveTable& table() { return dm.TblItem; }
    // The posted record with that ID, as the table reads it.
    Record byId(std::int32_t id) const {
        for (Record& r : dm.TblItem.records())
            if (r.asInteger("ID") == id)
                return std::move(r);
        throw std::out_of_range("no record with ID " + std::to_string(id));
    }
};

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace csf::test
