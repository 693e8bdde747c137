// SPDX-License-Identifier: GPL-3.0-or-later
// An HL7 v2 message split into segments and fields, with the delimiters and the character set
// its MSH segment declares. Values are read unescaped and in UTF-8; the structure (which
// segments, in which order) is for the reader of a message type to judge.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace interchange {

// The largest field and message accepted: a report PDF in Base64 fits many times over, while a
// field of megabytes is a damaged or hostile message.
inline constexpr std::size_t kMaxHl7FieldBytes = 4u << 20;
inline constexpr std::size_t kMaxHl7MessageBytes = 16u << 20;

struct Hl7Delimiters {
    char field = '|';
    char component = '^';
    char repetition = '~';
    char escape = '\\';
    char subcomponent = '&';
};

struct Hl7Segment {
    std::string id;                  // "MSH", "PID", "OBX" ...
    int number = 0;                  // position in the message, from 1
    std::vector<std::string> fields; // raw field texts; fields[n] is field n as the standard counts
};

class Hl7Message {
public:
    // Splits a message; segments end in CR, LF or CR LF, and an MLLP frame around it is taken
    // off. Throws InterchangeError for a text that is no HL7 v2 message (no MSH first, a
    // field or message too large, a control byte, an unsupported or violated character set).
    static Hl7Message parse(std::string_view text);

    const Hl7Delimiters& delimiters() const { return delimiters_; }
    const std::vector<Hl7Segment>& segments() const { return segments_; }

    // One component of one repetition of a field, unescaped, in UTF-8; "" when absent.
    // Fields, components and subcomponents count from 1, repetitions from 0.
    std::string value(const Hl7Segment& segment, int field, int component = 1, int subcomponent = 1,
                      int repetition = 0) const;
    // The raw text of a field ("" when absent).
    std::string_view rawField(const Hl7Segment& segment, int field) const;

private:
    Hl7Delimiters delimiters_;
    bool latin1_ = false; // MSH-18 8859/1: values are converted to UTF-8
    std::vector<Hl7Segment> segments_;
};

// The escape sequences of HL7 v2: \F\ \S\ \T\ \R\ \E\ for the delimiters, \.br\ for a line
// break, \Xhh..\ for bytes. Other sequences (highlighting) are dropped with their escapes.
std::string hl7Unescape(std::string_view text, const Hl7Delimiters& delimiters);
// The reverse for a value written into a field: every delimiter and the escape character are
// escaped, a line break becomes \.br\ and other control characters \Xhh\.
std::string hl7Escape(std::string_view text, const Hl7Delimiters& delimiters = {});

} // namespace interchange
