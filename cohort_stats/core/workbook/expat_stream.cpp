// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/core/workbook/expat_stream.h"

#include "cohort_stats/core/workbook/workbook.h"
#include "cohort_stats/core/workbook/workbook_limits.h"

#include <exception>
#include <expat.h>
#include <vector>

namespace cohort {
namespace {

constexpr std::size_t kChunk = 1 << 16;

std::string_view localName(const char* name) {
    return localNameOf(name);
}

} // namespace

// Handed to expat's C callbacks; exceptions must not cross expat's frames, so they
// are caught here, the parse is aborted and run() rethrows them.
struct ExpatStream::Context {
    XmlHandler& handler;
    XML_Parser parser;
    const std::string& label;
    std::exception_ptr error;
    std::vector<XmlAttribute> attributes;
    std::size_t depth = 0;

    void enter() {
        if (++depth > limits::kMaxXmlDepth)
            throw WorkbookError(label + ": damaged XML (" + nestedTooDeep() + " at line " +
                                std::to_string(XML_GetCurrentLineNumber(parser)) + ")");
    }

    template <typename Call> void guarded(Call call) {
        try {
            call();
        } catch (...) {
            error = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

ExpatStream::ExpatStream(ByteSource& source, XmlHandler& handler, std::string label)
    : source_(source), parser_(XML_ParserCreate(nullptr)), label_(std::move(label)) {
    if (!parser_)
        throw WorkbookError(label_ + ": out of memory");
    context_.reset(new Context{handler, parser_, label_, nullptr, {}});
    XML_SetUserData(parser_, context_.get());
    XML_SetElementHandler(
        parser_,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto* c = static_cast<Context*>(data);
            c->guarded([&] {
                c->enter();
                c->attributes.clear();
                for (const XML_Char** a = attributes; *a; a += 2)
                    c->attributes.push_back({localName(a[0]), a[1], a[0]});
                c->handler.startElement(localName(name), XmlAttributes(c->attributes, name));
            });
        },
        [](void* data, const XML_Char* name) {
            auto* c = static_cast<Context*>(data);
            c->guarded([&] {
                --c->depth;
                c->handler.endElement(localName(name));
            });
        });
    XML_SetCharacterDataHandler(parser_, [](void* data, const XML_Char* text, int length) {
        auto* c = static_cast<Context*>(data);
        c->guarded([&] { c->handler.characters(std::string_view(text, static_cast<std::size_t>(length))); });
    });
    // Workbook parts never carry a DOCTYPE; refusing it rules out entity tricks.
    XML_SetStartDoctypeDeclHandler(parser_,
                                   [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
                                       XML_StopParser(static_cast<Context*>(data)->parser, XML_FALSE);
                                   });
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

ExpatStream::~ExpatStream() {
    XML_ParserFree(parser_);
}

void ExpatStream::pause() {
    paused_ = true;
    XML_StopParser(parser_, XML_TRUE);
}

bool ExpatStream::run() {
    paused_ = false;
    while (!done_) {
        XML_Status status;
        if (suspended_) {
            suspended_ = false;
            status = XML_ResumeParser(parser_);
        } else if (atEnd_) {
            done_ = true;
            break;
        } else {
            buffer_.resize(kChunk);
            const std::size_t n = source_.read(buffer_.data(), kChunk);
            buffer_.resize(n);
            atEnd_ = n == 0;
            status = XML_Parse(parser_, buffer_.data(), static_cast<int>(n), atEnd_);
        }
        if (context_->error) {
            done_ = true;
            std::rethrow_exception(context_->error);
        }
        if (status == XML_STATUS_ERROR) {
            done_ = true;
            const XML_Error code = XML_GetErrorCode(parser_);
            const std::string reason = code == XML_ERROR_ABORTED ? std::string("a DOCTYPE is not allowed")
                                                                 : std::string(XML_ErrorString(code));
            throw WorkbookError(label_ + ": damaged XML (" + reason + " at line " +
                                std::to_string(XML_GetCurrentLineNumber(parser_)) + ")");
        }
        if (status == XML_STATUS_SUSPENDED)
            suspended_ = true;
        else if (atEnd_)
            done_ = true;
        if (paused_)
            return true;
    }
    return false;
}

} // namespace cohort
