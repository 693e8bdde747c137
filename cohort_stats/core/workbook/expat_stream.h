// SPDX-License-Identifier: GPL-3.0-or-later
// XML parsing with expat, for parts declared in an encoding other than UTF-8 (UTF-16,
// ISO-8859-1, ...). Same events and pausing as XmlStream, which hands such parts over to it.
#pragma once

#include "cohort_stats/core/workbook/byte_source.h"
#include "cohort_stats/core/workbook/xml_stream.h"

#include <memory>
#include <string>

struct XML_ParserStruct;

namespace cohort {

class ExpatStream {
public:
    ExpatStream(ByteSource& source, XmlHandler& handler, std::string label);
    ~ExpatStream();
    ExpatStream(const ExpatStream&) = delete;
    ExpatStream& operator=(const ExpatStream&) = delete;

    bool run();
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
