// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/hl7_results.h"

#include "csf_app/interchange/base64.h"
#include "csf_app/interchange/decimal_text.h"
#include "csf_app/interchange/hl7_message.h"
#include "csf_app/interchange/interchange_error.h"
#include "csf_app/interchange/result_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace interchange {

namespace {

std::string segmentName(const Hl7Segment& s) {
    return s.id + " (segment " + std::to_string(s.number) + ")";
}

// A date from the first eight digits of an HL7 DT or TS value; nothing for an empty value.
std::optional<csf::Date> dateOf(std::string_view text, const std::string& where) {
    if (text.empty())
        return std::nullopt;
    if (text.size() < 8 ||
        !std::all_of(text.begin(), text.begin() + 8, [](unsigned char c) { return std::isdigit(c); }))
        throw InterchangeError(where + ": \"" + std::string(text.substr(0, 20)) +
                               "\" is not a date YYYYMMDD");
    const std::string iso = std::string(text.substr(0, 4)) + "-" + std::string(text.substr(4, 2)) + "-" +
                            std::string(text.substr(6, 2));
    try {
        return csf::parseDate(iso);
    } catch (const csf::FieldError&) {
        throw InterchangeError(where + ": \"" + std::string(text.substr(0, 8)) + "\" is no calendar date");
    }
}

void checkHeader(const Hl7Message& message) {
    const Hl7Segment& msh = message.segments().front();
    const std::string type = message.value(msh, 9, 1), event = message.value(msh, 9, 2);
    if (type != "ORU" || event != "R01")
        throw InterchangeError("MSH-9 says \"" + type + "^" + event +
                               "\"; only ORU^R01 result messages are read");
    if (!message.value(msh, 12).starts_with("2."))
        throw InterchangeError("MSH-12 says version \"" + message.value(msh, 12) + "\"; HL7 v2 is read");
}

void readPatient(const Hl7Message& message, const Hl7Segment& pid, LabMessage& out) {
    out.patientId = message.value(pid, 3, 1);
    out.familyName = message.value(pid, 5, 1);
    out.givenName = message.value(pid, 5, 2);
    out.birthDate = dateOf(message.value(pid, 7), "PID-7 (birth date)");
}

// All repetitions of OBX-5 joined as written, so that a repeated numeric value is refused.
std::string observationValue(const Hl7Message& message, const Hl7Segment& obx, std::string_view type) {
    if (type == "SN") {
        const std::string comparator = message.value(obx, 5, 1), first = message.value(obx, 5, 2);
        const std::string separator = message.value(obx, 5, 3);
        if (!separator.empty())
            return comparator + first + separator + message.value(obx, 5, 4);
        return comparator + first;
    }
    std::string text = message.value(obx, 5);
    const std::string_view raw = message.rawField(obx, 5);
    for (int rep = 1;
         rep <= static_cast<int>(std::count(raw.begin(), raw.end(), message.delimiters().repetition)); ++rep)
        text += "~" + message.value(obx, 5, 1, 1, rep);
    return text;
}

LabObservation readObservation(const Hl7Message& message, const Hl7Segment& obx) {
    LabObservation o;
    const std::string setId = message.value(obx, 1);
    o.where = "OBX " + (setId.empty() ? std::to_string(obx.number) : setId) + " (segment " +
              std::to_string(obx.number) + ")";
    o.code = message.value(obx, 3, 1);
    o.name = message.value(obx, 3, 2);
    o.system = message.value(obx, 3, 3);
    if (o.code.empty()) { // the alternate identifier when the first is empty
        o.code = message.value(obx, 3, 4);
        o.name = message.value(obx, 3, 5);
        o.system = message.value(obx, 3, 6);
    }
    const std::string type = message.value(obx, 2);
    o.numeric = type == "NM" || type == "SN";
    o.value = observationValue(message, obx, type);
    o.unit = message.value(obx, 6, 1);
    if (o.unit.empty())
        o.unit = message.value(obx, 6, 2);
    const std::string status = message.value(obx, 11);
    o.withdrawn = status == "D" || status == "W" || status == "X" || status == "N";
    return o;
}

} // namespace

LabMessage readHl7Results(std::string_view text) {
    const Hl7Message message = Hl7Message::parse(text);
    checkHeader(message);
    LabMessage out;
    out.format = "HL7 v2";
    bool havePatient = false, haveOrder = false;
    for (const Hl7Segment& s : message.segments()) {
        if (s.number == 1)
            continue;
        if (s.id == "MSH")
            throw InterchangeError(segmentName(s) +
                                   " begins a second message; one message is read at a time");
        if (s.id == "PID") {
            if (havePatient || haveOrder)
                throw InterchangeError(segmentName(s) +
                                       (havePatient ? " is a second patient" : " comes after the results") +
                                       ": wrong segment order");
            readPatient(message, s, out);
            havePatient = true;
        } else if (s.id == "OBR") {
            if (!havePatient)
                throw InterchangeError(segmentName(s) + " comes before the PID segment: wrong segment order");
            haveOrder = true;
            takeSamplingDate(out, dateOf(message.value(s, 7), segmentName(s) + " field 7"), segmentName(s));
        } else if (s.id == "OBX") {
            if (!haveOrder)
                throw InterchangeError(segmentName(s) + " comes before any OBR segment: wrong segment order");
            const std::string type = message.value(s, 2);
            if (type == "ED" || type == "RP")
                continue; // embedded documents and references are not results
            out.observations.push_back(readObservation(message, s));
        }
    }
    if (!havePatient)
        throw InterchangeError("The message has no PID segment: it names no patient (is it truncated?)");
    if (out.observations.empty())
        throw InterchangeError("The message has no OBX result segment (is it truncated?)");
    return out;
}

namespace {

std::string hl7Date(const std::optional<csf::Date>& date) {
    if (!date)
        return {};
    std::string iso = csf::formatDate(*date);
    iso.erase(std::remove(iso.begin(), iso.end(), '-'), iso.end());
    return iso;
}

// Components joined with "^", trailing empty ones left out as the standard allows.
std::string components(std::initializer_list<std::string> parts) {
    std::string out;
    bool first = true;
    for (const std::string& p : parts) {
        if (!first)
            out += '^';
        out += p;
        first = false;
    }
    while (!out.empty() && out.back() == '^')
        out.pop_back();
    return out;
}

// A segment from its fields by number; fields not given stay empty. MSH-1 is the field separator
// itself, so an MSH segment's fields begin with MSH-2.
std::string segment(std::string_view id, std::initializer_list<std::pair<int, std::string>> fields) {
    int last = 0;
    for (const auto& f : fields)
        last = std::max(last, f.first);
    std::vector<std::string> texts(static_cast<std::size_t>(last) + 1);
    for (const auto& [number, text] : fields)
        texts[static_cast<std::size_t>(number)] = text;
    std::string out(id);
    for (int n = id == "MSH" ? 2 : 1; n <= last; ++n)
        out += '|' + texts[static_cast<std::size_t>(n)];
    return out + '\r';
}

std::string codedElement(const ExportValue& v) {
    return components(
        {hl7Escape(v.code), hl7Escape(v.text), std::string(v.loinc ? kLoincHl7 : kOwnCodesHl7)});
}

std::string observationSegment(int setId, const ExportValue& v, const std::string& status) {
    const bool number = v.number.has_value();
    const bool longText = v.valueText.find('\n') != std::string::npos || v.valueText.size() > 199;
    const std::string type = number ? "NM" : longText ? "FT" : "ST";
    const std::string value = number ? decimalText(*v.number) : hl7Escape(v.valueText);
    const std::string unit = number ? components({hl7Escape(v.unit), hl7Escape(v.unit), "UCUM"}) : "";
    return segment(
        "OBX",
        {{1, std::to_string(setId)}, {2, type}, {3, codedElement(v)}, {5, value}, {6, unit}, {11, status}});
}

} // namespace

std::string writeHl7Results(const FindingExport& finding, const Hl7Header& header) {
    const std::string status = finding.validated ? "F" : "P";
    std::string out = segment("MSH", {{2, "^~\\&"},
                                      {3, "Spinora3"},
                                      {4, hl7Escape(header.sendingFacility)},
                                      {5, hl7Escape(header.receivingApplication)},
                                      {6, hl7Escape(header.receivingFacility)},
                                      {7, header.timestamp},
                                      {9, "ORU^R01^ORU_R01"},
                                      {10, hl7Escape(header.controlId)},
                                      {11, "P"},
                                      {12, "2.5"},
                                      {18, "UNICODE UTF-8"}});
    out += segment("PID",
                   {{1, "1"}, {3, hl7Escape(finding.patientId) + "^^^^PI"}, {7, hl7Date(finding.birthDate)}});
    // OBR-7 the sampling date, OBR-22 the time of this finding, OBR-25 its status.
    out += segment("OBR", {{1, "1"},
                           {4, "CSF_REPORT^CSF findings^99SP3"},
                           {7, hl7Date(finding.samplingDate)},
                           {22, header.timestamp},
                           {25, status}});
    int setId = 0;
    for (const ExportValue& v : finding.values)
        out += observationSegment(++setId, v, status);
    if (!finding.reportPdf.empty())
        out += segment("OBX", {{1, std::to_string(++setId)},
                               {2, "ED"},
                               {3, "CSF_REPORT^CSF report (PDF)^99SP3"},
                               {5, "^AP^PDF^Base64^" + base64Encode(finding.reportPdf)},
                               {11, status}});
    return out;
}

} // namespace interchange
