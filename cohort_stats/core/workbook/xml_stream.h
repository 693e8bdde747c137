// SPDX-License-Identifier: GPL-3.0-or-later
// Pull-style XML parsing over a ByteSource: element and text events go to a handler, which
// may pause the parse (after a complete row) so rows stream one by one.
// Names are local names (namespace prefixes removed). DOCTYPEs are refused.
// An exception thrown by a handler stops the parse and leaves run() unchanged.
//
// Workbook parts are large, machine-written UTF-8, so they are read by a small scanner of our
// own, several times faster than a general parser; it checks well-formedness as it goes (tags
// balanced, attributes quoted and unique, references known, characters valid UTF-8 and allowed
// in XML, nesting bounded). A part declared in another encoding is handed to expat.
#pragma once

#include "cohort_stats/core/workbook/byte_source.h"

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cohort {

class ExpatStream;

// Why a part is refused whose elements nest deeper than limits::kMaxXmlDepth.
std::string nestedTooDeep();

// The part of a name after its last colon: "x:c" -> "c".
std::string_view localNameOf(std::string_view name);

struct XmlAttribute {
    std::string_view name; // local name
    std::string_view value;
    std::string_view qualifiedName; // as written, prefix included
};

// Attributes of a start tag: name/value pairs, names local; and the tag's name as written.
class XmlAttributes {
public:
    explicit XmlAttributes(std::span<const XmlAttribute> list, std::string_view qualifiedElement = {})
        : list_(list), qualifiedElement_(qualifiedElement) {}
    // The element's name as written, prefix included.
    std::string_view qualifiedElement() const { return qualifiedElement_; }
    // The value of the attribute with that local name, or nothing (empty view, null data).
    std::string_view get(std::string_view localName) const;
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    std::span<const XmlAttribute> list_;
    std::string_view qualifiedElement_;
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void startElement(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    virtual void characters(std::string_view text) = 0;
};

class XmlStream {
public:
    // `label` names the file and part in messages.
    XmlStream(ByteSource& source, XmlHandler& handler, std::string label);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // Parses until the handler pauses or the document ends; answers false at the end.
    // Throws WorkbookError on malformed XML (also for a document cut short).
    bool run();
    // Called from a handler callback: stop after the current event.
    void pause();

private:
    bool begin();
    bool step();
    void finish();
    bool fill();
    bool fillTo(std::size_t size);
    std::size_t find(std::size_t from, std::string_view what);
    std::size_t scanFor(std::size_t from, std::size_t end, char c) const;
    std::size_t skipSpaces(std::size_t from, std::size_t end) const;

    template <typename Parse> void wholeTag(Parse parse);
    void startTag();
    bool parseStartTag();
    void endTag();
    bool parseEndTag();
    void processingInstruction();
    void commentOrSection();
    void text();
    void textUpTo(std::size_t end);
    std::size_t safeTextEnd() const;

    std::size_t nameEnd(std::size_t from, std::size_t end) const;
    std::string_view decode(std::string_view raw, bool attribute, std::string& out);
    void checkCharacters(std::string_view raw) const;
    [[noreturn]] void fail(std::string_view reason) const;

    ByteSource& source_;
    XmlHandler& handler_;
    std::string label_;
    std::string buffer_;
    std::size_t pos_ = 0;          // start of the next token in buffer_
    std::size_t linesDropped_ = 0; // line breaks in the bytes already dropped from buffer_
    bool sourceEnded_ = false;

    std::vector<std::string> open_; // names of the open elements, outermost first
    std::size_t depth_ = 0;
    bool rootSeen_ = false;
    struct AttributeSpan {
        std::size_t name, nameLength, value, valueLength; // positions in buffer_
    };
    std::vector<AttributeSpan> spans_;
    std::vector<XmlAttribute> attributes_;
    std::deque<std::string> attributeText_; // decoded values (a deque keeps them in place)
    std::string text_;                      // decoded character data

    bool started_ = false;
    bool paused_ = false;
    bool done_ = false;
    std::unique_ptr<ByteSource> handedOver_; // what expat reads when the part is not UTF-8
    std::unique_ptr<ExpatStream> expat_;
};

} // namespace cohort
