// SPDX-License-Identifier: GPL-3.0-or-later
// Parses XML with a given workbook XML parser and writes down what its handler sees, so two
// parsers can be compared: shared by the XML tests and the XML fuzz target.
#pragma once

#include "cohort_stats/core/workbook/byte_source.h"
#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/xml_stream.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

// Writes each event as a line: "<name a=v b=w", ">name", "'text'" (adjacent text joined).
class XmlRecorder : public cohort::XmlHandler {
public:
    std::string events;
    bool nonAsciiName = false; // an element or attribute name, prefix included, with a byte beyond ASCII

    void startElement(std::string_view name, const cohort::XmlAttributes& attributes) override {
        flush();
        note(attributes.qualifiedElement());
        events += "<" + std::string(name);
        for (const cohort::XmlAttribute& a : attributes) {
            note(a.qualifiedName);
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

// Hands out at most `step` bytes per read.
class TrickleSource : public cohort::ByteSource {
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

struct XmlOutcome {
    std::optional<std::string> events; // nothing when the document was refused
    bool nonAsciiName = false;
};

// The events of a parse of `xml` read `step` bytes at a time.
template <typename Parser> XmlOutcome parseXml(std::string_view xml, std::size_t step) {
    TrickleSource source(xml, step);
    XmlRecorder recorder;
    Parser parser(source, recorder, "test");
    try {
        while (parser.run()) {
        }
    } catch (const cohort::WorkbookError&) {
        return {std::nullopt, recorder.nonAsciiName};
    }
    recorder.flush();
    return {recorder.events, recorder.nonAsciiName};
}

// Whether the scanner's outcome `ours` agrees with expat's on one document: the same events, or
// both refusals; the scanner does not check the classes of characters beyond ASCII in names, so
// it may accept a document expat refuses for such a name (its prefix included).
inline bool agreesWithExpat(const XmlOutcome& ours, const XmlOutcome& expat) {
    return ours.events == expat.events || (!expat.events && ours.events && ours.nonAsciiName);
}

} // namespace test_support
