// A temporary file beside a target file, renamed over the target once it is complete;
// removed again when it is abandoned, so no half-written target ever appears.
#pragma once

#include <filesystem>
#include <string>

namespace cohort {

class TemporaryOutput {
public:
    // Creates the temporary file in the target's folder; throws WorkbookError.
    explicit TemporaryOutput(const std::filesystem::path& target);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    const std::string& path() const { return temporary_; }
    // Writes bytes into the temporary file (replacing its content); throws WorkbookError.
    void write(std::string_view bytes);
    // Renames the temporary file to the target; throws WorkbookError.
    void commit();

private:
    std::filesystem::path target_;
    std::string temporary_;
    bool committed_ = false;
};

} // namespace cohort
