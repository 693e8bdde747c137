// SPDX-License-Identifier: GPL-3.0-or-later
// The workbook writers' temporary file beside the target (the shared safe file writer), whose
// failures are WorkbookErrors like every other reason a workbook cannot be written.
#pragma once

#include "safe_file/safe_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cohort {

class TemporaryOutput {
public:
    // Creates the temporary file in the target's folder; throws WorkbookError.
    explicit TemporaryOutput(const std::filesystem::path& target);

    const std::string& path() const { return file_->path(); }
    // Writes bytes into the temporary file (replacing its content); throws WorkbookError.
    void write(std::string_view bytes);
    // Renames the temporary file to the target; throws WorkbookError.
    void commit();

private:
    std::optional<safe_file::TemporaryFile> file_;
};

} // namespace cohort
