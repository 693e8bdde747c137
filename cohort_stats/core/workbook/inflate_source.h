// SPDX-License-Identifier: GPL-3.0-or-later
// Inflating a ZIP part stored with the deflate method, checked against the size and CRC-32 the
// archive's directory gives for it.
#pragma once

#include "cohort_stats/core/workbook/byte_source.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct inflate_state;

namespace cohort {

class InflateSource : public ByteSource {
public:
    // `compressed` gives the raw deflate stream; `label` names the workbook in messages.
    InflateSource(std::unique_ptr<ByteSource> compressed, std::uint64_t expectedSize,
                  std::uint32_t expectedCrc, std::string label);
    ~InflateSource() override;

    // Throws WorkbookError on damaged deflate data, on a stream that ends early, and at the end when
    // the size or the CRC-32 differs from what the directory says.
    std::size_t read(char* buffer, std::size_t size) override;

private:
    [[noreturn]] void damaged(const std::string& reason) const;
    void checkEnd() const;

    std::unique_ptr<ByteSource> compressed_;
    std::unique_ptr<inflate_state> state_;
    std::vector<char> input_;
    std::uint64_t expectedSize_;
    std::uint32_t expectedCrc_;
    std::uint64_t produced_ = 0;
    bool inputEnded_ = false;
    std::string label_;
};

} // namespace cohort
