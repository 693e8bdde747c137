// Pull-style XML parsing over a ByteSource with expat: element and text events go to a
// handler, which may pause the parse (after a complete row) so rows stream one by one.
// Names are local names (namespace prefixes removed). DOCTYPEs are refused.
// An exception thrown by a handler stops the parse and leaves run() unchanged.
#pragma once

#include "byte_source.h"

#include <memory>
#include <string>
#include <string_view>

struct XML_ParserStruct;

namespace cohort {

// Attributes of a start tag: name/value pairs, names local.
class XmlAttributes {
public:
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
    // The value of the attribute with that local name, or nothing (empty view, null data).
    std::string_view get(std::string_view localName) const;

private:
    const char** pairs_;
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
    struct Context;

    ByteSource& source_;
    XML_ParserStruct* parser_;
    std::unique_ptr<Context> context_;
    std::string label_;
    std::string buffer_;
    bool paused_ = false;
    bool suspended_ = false; // the parser stopped inside a chunk and must be resumed
    bool atEnd_ = false;     // the final chunk has been handed to the parser
    bool done_ = false;
};

} // namespace cohort
