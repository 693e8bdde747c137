// SPDX-License-Identifier: GPL-3.0-or-later
// The encoding of a text file (CSV) and a source that gives its bytes as UTF-8. The encoding is
// decided for the whole file: a byte order mark of UTF-8 or UTF-16 decides; otherwise the text is
// UTF-8 when every byte of it is, else Windows-1252, what a spreadsheet on Windows writes.
#pragma once

#include "cohort_stats/core/workbook/byte_source.h"

#include <memory>
#include <string>
#include <string_view>

namespace cohort {

enum class TextEncoding { Utf8, Utf8WithBom, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

// "UTF-8", "UTF-8 with byte order mark", "UTF-16", "Windows-1252": for the import report.
std::string encodingName(TextEncoding encoding);

// The encoding its first bytes declare by a byte order mark; Utf8 without one.
TextEncoding declaredEncoding(std::string_view head);

// The text of `raw` (from its first byte, the byte order mark included) as UTF-8 without the byte
// order mark. Every byte sequence the encoding does not define becomes U+FFFD, so the result is
// always valid UTF-8. Throws WorkbookError naming `label` when the conversion cannot be set up.
std::unique_ptr<ByteSource> decodedSource(std::unique_ptr<ByteSource> raw, TextEncoding encoding,
                                          const std::string& label);

// Follows bytes read in chunks and answers whether all of them so far are UTF-8; a character may
// be split across two chunks.
class Utf8Check {
public:
    void add(std::string_view bytes);
    // Whether all bytes added are UTF-8 and no character is left cut at the end.
    bool valid() const { return valid_ && pending_.empty(); }

private:
    bool valid_ = true;
    std::string pending_; // the start of a character cut at the end of the last chunk
};

// Passes another source's bytes through and checks them with a Utf8Check.
class CheckingSource : public ByteSource {
public:
    explicit CheckingSource(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t count = source_->read(buffer, size);
        check_.add({buffer, count});
        return count;
    }
    bool valid() const { return check_.valid(); }

private:
    std::unique_ptr<ByteSource> source_;
    Utf8Check check_;
};

} // namespace cohort
