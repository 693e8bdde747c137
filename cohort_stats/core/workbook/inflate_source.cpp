// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/inflate_source.h"

#include "cohort_stats/core/workbook/workbook.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <limits>

namespace cohort {

namespace {

constexpr std::size_t kInputChunk = 64 * 1024;

} // namespace

InflateSource::InflateSource(std::unique_ptr<ByteSource> compressed, std::uint64_t expectedSize,
                             std::uint32_t expectedCrc, std::string label)
    : compressed_(std::move(compressed)), state_(std::make_unique<inflate_state>()), input_(kInputChunk),
      expectedSize_(expectedSize), expectedCrc_(expectedCrc), label_(std::move(label)) {
    isal_inflate_init(state_.get());
    state_->crc_flag = ISAL_GZIP_NO_HDR; // raw deflate, CRC-32 of the output kept in state_->crc
}

InflateSource::~InflateSource() = default;

void InflateSource::damaged(const std::string& reason) const {
    throw WorkbookError(label_ + ": damaged ZIP part (" + reason + ")");
}

void InflateSource::checkEnd() const {
    if (produced_ != expectedSize_) {
        damaged("its size differs from the directory");
    }
    if (state_->crc != expectedCrc_) {
        damaged("CRC error");
    }
}

std::size_t InflateSource::read(char* buffer, std::size_t size) {
    if (state_->block_state == ISAL_BLOCK_FINISH || size == 0) {
        return 0;
    }
    state_->next_out = reinterpret_cast<std::uint8_t*>(buffer);
    state_->avail_out =
        static_cast<std::uint32_t>(std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
    const auto* start = reinterpret_cast<std::uint8_t*>(buffer);
    // Loops until some output is made, the stream is finished, or it turns out damaged.
    while (state_->next_out == start) {
        if (state_->avail_in == 0 && !inputEnded_) {
            const std::size_t n = compressed_->read(input_.data(), input_.size());
            inputEnded_ = n == 0;
            state_->next_in = reinterpret_cast<std::uint8_t*>(input_.data());
            state_->avail_in = static_cast<std::uint32_t>(n);
        }
        const std::uint32_t inputBefore = state_->avail_in;
        if (isal_inflate(state_.get()) != ISAL_DECOMP_OK) {
            damaged("invalid deflate data");
        }
        if (state_->block_state == ISAL_BLOCK_FINISH) {
            break;
        }
        if (state_->avail_in == inputBefore && state_->next_out == start) {
            damaged(inputEnded_ ? "the data ends early" : "invalid deflate data"); // no way forward
        }
    }
    const auto n = static_cast<std::size_t>(state_->next_out - start);
    produced_ += n;
    if (produced_ > expectedSize_) {
        damaged("its size differs from the directory");
    }
    if (state_->block_state == ISAL_BLOCK_FINISH) {
        checkEnd();
    }
    return n;
}

} // namespace cohort
