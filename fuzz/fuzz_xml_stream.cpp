// The workbook XML scanner against expat on the same bytes, fed whole and in small pieces:
// where expat accepts a document the scanner gives the same events; where expat refuses it the
// scanner refuses it too, except for element or attribute names with characters beyond ASCII,
// whose name classes the scanner does not check.
#include "expat_stream.h"
#include "workbook.h"
#include "xml_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace cohort;

class Recorder : public XmlHandler {
public:
    std::string events;
    bool nonAsciiName = false;

    void startElement(std::string_view name, const XmlAttributes& attributes) override {
        flush();
        note(name);
        events += "<" + std::string(name);
        for (const XmlAttribute& a : attributes) {
            note(a.name);
            events += " " + std::string(a.name) + "=" + std::string(a.value);
        }
        events += "\n";
    }
    void endElement(std::string_view name) override {
        flush();
        events += ">" + std::string(name) + "\n";
    }
    void characters(std::string_view text) override { text_ += text; }
    void flush() {
        if (!text_.empty())
            events += "'" + text_ + "'\n";
        text_.clear();
    }

private:
    void note(std::string_view name) {
        nonAsciiName = nonAsciiName || std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; });
    }
    std::string text_;
};

class TrickleSource : public ByteSource {
public:
    TrickleSource(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, step_, bytes_.size()});
        std::copy_n(bytes_.data(), n, buffer);
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t step_;
};

struct Outcome {
    std::optional<std::string> events; // nothing when refused
    bool nonAsciiName = false;
};

template <typename Parser> Outcome parse(std::string_view xml, std::size_t step) {
    TrickleSource source(xml, step);
    Recorder recorder;
    Parser parser(source, recorder, "fuzz");
    try {
        while (parser.run()) {
        }
    } catch (const WorkbookError&) {
        return {std::nullopt, recorder.nonAsciiName};
    }
    recorder.flush();
    return {recorder.events, recorder.nonAsciiName};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const Outcome expat = parse<ExpatStream>(xml, 1 << 16);
    for (const std::size_t step : {std::size_t{1} << 16, std::size_t{3}}) {
        const Outcome ours = parse<XmlStream>(xml, step);
        const bool same = ours.events == expat.events;
        const bool lenientName = !expat.events && ours.events && ours.nonAsciiName;
        if (!same && !lenientName)
            std::abort();
    }
    return 0;
}
