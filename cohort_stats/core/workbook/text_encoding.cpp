// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/text_encoding.h"

#include "cohort_stats/core/workbook/workbook.h"
#include "utf8/utf8.h"

#include <cerrno>
#include <iconv.h>

namespace cohort {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

struct EncodingTraits {
    const char* iconvName;
    std::size_t bomBytes;
    std::size_t unitBytes; // skipped past a sequence the encoding does not define
};

EncodingTraits traitsOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return {"UTF-8", 0, 1};
    case TextEncoding::Utf8WithBom:
        return {"UTF-8", kUtf8Bom.size(), 1};
    case TextEncoding::Utf16LittleEndian:
        return {"UTF-16LE", kUtf16LeBom.size(), 2};
    case TextEncoding::Utf16BigEndian:
        return {"UTF-16BE", kUtf16BeBom.size(), 2};
    case TextEncoding::Windows1252:
        break;
    }
    return {"WINDOWS-1252", 0, 1};
}

// A source that hands out, chunk by chunk, what its produce() appends to out_.
class ProducingSource : public ByteSource {
public:
    std::size_t read(char* buffer, std::size_t size) override {
        while (outPos_ == out_.size()) {
            out_.clear();
            outPos_ = 0;
            if (!produce())
                return 0;
        }
        const std::size_t count = std::min(size, out_.size() - outPos_);
        out_.copy(buffer, count, outPos_);
        outPos_ += count;
        return count;
    }

protected:
    // Appends the next bytes to out_ (possibly none); false at the end.
    virtual bool produce() = 0;
    std::string out_;

private:
    std::size_t outPos_ = 0;
};

// Converts through iconv chunk by chunk; a sequence iconv refuses becomes U+FFFD.
class DecodingSource : public ProducingSource {
public:
    DecodingSource(std::unique_ptr<ByteSource> raw, TextEncoding encoding, const std::string& label)
        : raw_(std::move(raw)), traits_(traitsOf(encoding)) {
        converter_ = iconv_open("UTF-8", traits_.iconvName);
        if (converter_ == reinterpret_cast<iconv_t>(-1))
            throw WorkbookError(label + ": the text encoding " + traits_.iconvName + " is not available");
        skip_ = traits_.bomBytes;
    }
    ~DecodingSource() override { iconv_close(converter_); }
    DecodingSource(const DecodingSource&) = delete;
    DecodingSource& operator=(const DecodingSource&) = delete;

private:
    // Converts the next chunk into out_; false at the end of the input.
    bool produce() override {
        char chunk[65536];
        const std::size_t n = ended_ ? 0 : raw_->read(chunk, sizeof chunk);
        if (n == 0) {
            ended_ = true;
            if (in_.empty())
                return false;
            // The text ends inside a character.
            utf8::append(out_, utf8::kReplacementCharacter);
            in_.clear();
            return true;
        }
        in_.append(chunk, n);
        if (skip_ > 0) {
            const std::size_t skipped = std::min(skip_, in_.size());
            in_.erase(0, skipped);
            skip_ -= skipped;
        }
        convertHeld();
        return true;
    }

    void convertHeld() {
        char* inPtr = in_.data();
        std::size_t inLeft = in_.size();
        converted_.resize(65536);
        while (inLeft > 0) {
            char* outPtr = converted_.data();
            std::size_t outLeft = converted_.size();
            const std::size_t result = iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft);
            out_.append(converted_.data(), static_cast<std::size_t>(outPtr - converted_.data()));
            if (result != static_cast<std::size_t>(-1))
                continue;
            if (errno == EILSEQ) {
                utf8::append(out_, utf8::kReplacementCharacter);
                const std::size_t skipped = std::min(traits_.unitBytes, inLeft);
                inPtr += skipped;
                inLeft -= skipped;
            } else if (errno == EINVAL) {
                break; // a character cut at the end of the chunk: kept for the next one
            } else if (errno != E2BIG) {
                throw WorkbookError("the text cannot be converted");
            }
        }
        in_.erase(0, in_.size() - inLeft);
    }

    std::unique_ptr<ByteSource> raw_;
    EncodingTraits traits_;
    iconv_t converter_;
    std::size_t skip_ = 0;
    std::string in_;
    std::string converted_; // iconv's output buffer
    bool ended_ = false;
};

// Passes UTF-8 through with every byte sequence that forms no character replaced by U+FFFD (iconv
// copies UTF-8 to UTF-8 unchecked), after skipping `skip` leading bytes (a byte order mark).
class RepairingSource : public ProducingSource {
public:
    RepairingSource(std::unique_ptr<ByteSource> source, std::size_t skip)
        : source_(std::move(source)), skip_(skip) {}

private:
    bool produce() override {
        char chunk[65536];
        const std::size_t n = ended_ ? 0 : source_->read(chunk, sizeof chunk);
        if (n == 0) {
            ended_ = true;
            if (held_.empty())
                return false;
            utf8::append(out_, utf8::kReplacementCharacter); // the text ends inside a character
            held_.clear();
            return true;
        }
        held_.append(chunk, n);
        if (skip_ > 0) {
            const std::size_t skipped = std::min(skip_, held_.size());
            held_.erase(0, skipped);
            skip_ -= skipped;
        }
        const std::string_view text = held_;
        std::size_t i = 0;
        while (i < text.size()) {
            if (static_cast<unsigned char>(text[i]) < 0x80) {
                out_.push_back(text[i++]);
                continue;
            }
            const utf8::Decoded decoded = utf8::decode(text.substr(i));
            if (decoded.status == utf8::Status::Truncated)
                break; // completed by the next chunk, or replaced at the end
            if (decoded.ok())
                out_.append(text.substr(i, decoded.length));
            else
                utf8::append(out_, utf8::kReplacementCharacter);
            i += decoded.length;
        }
        held_.erase(0, i);
        return true;
    }

    std::unique_ptr<ByteSource> source_;
    std::size_t skip_;
    std::string held_;
    bool ended_ = false;
};

} // namespace

std::string encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf8WithBom:
        return "UTF-8 with byte order mark";
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        return "UTF-16";
    case TextEncoding::Windows1252:
        break;
    }
    return "Windows-1252";
}

TextEncoding declaredEncoding(std::string_view head) {
    if (head.starts_with(kUtf8Bom))
        return TextEncoding::Utf8WithBom;
    if (head.starts_with(kUtf16LeBom))
        return TextEncoding::Utf16LittleEndian;
    if (head.starts_with(kUtf16BeBom))
        return TextEncoding::Utf16BigEndian;
    return TextEncoding::Utf8;
}

std::unique_ptr<ByteSource> decodedSource(std::unique_ptr<ByteSource> raw, TextEncoding encoding,
                                          const std::string& label) {
    if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithBom)
        return std::make_unique<RepairingSource>(std::move(raw), traitsOf(encoding).bomBytes);
    // What iconv gives is checked once more, so that no converter's leniency reaches a cell.
    return std::make_unique<RepairingSource>(
        std::make_unique<DecodingSource>(std::move(raw), encoding, label), 0);
}

void Utf8Check::add(std::string_view bytes) {
    if (!valid_ || bytes.empty())
        return;
    std::size_t start = 0;
    if (!pending_.empty()) {
        // Complete the cut character with the first bytes of this chunk (at most three are needed).
        const std::size_t taken = std::min<std::size_t>(bytes.size(), 4 - pending_.size());
        const std::string joined = pending_ + std::string(bytes.substr(0, taken));
        const utf8::Decoded decoded = utf8::decode(joined);
        if (decoded.status == utf8::Status::Truncated && taken == bytes.size()) {
            pending_ = joined;
            return;
        }
        if (!decoded.ok() || decoded.length <= pending_.size()) {
            valid_ = false;
            return;
        }
        start = decoded.length - pending_.size();
        pending_.clear();
    }
    const std::string_view rest = bytes.substr(start);
    // ASCII runs are the common case: only the bytes from the first non-ASCII one are decoded.
    std::size_t i = 0;
    while (i < rest.size()) {
        if (static_cast<unsigned char>(rest[i]) < 0x80) {
            ++i;
            continue;
        }
        const utf8::Decoded decoded = utf8::decode(rest.substr(i));
        if (decoded.status == utf8::Status::Truncated) {
            pending_ = std::string(rest.substr(i));
            return;
        }
        if (!decoded.ok()) {
            valid_ = false;
            return;
        }
        i += decoded.length;
    }
}

} // namespace cohort
