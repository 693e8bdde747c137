// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/interchange/fhir_results.h"

#include "csf_app/interchange/base64.h"
#include "csf_app/interchange/decimal_text.h"
#include "csf_app/interchange/interchange_error.h"
#include "csf_app/interchange/result_codes.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>

namespace interchange {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

// Deeper nesting than any resource here needs is refused while parsing.
constexpr int kMaxDepth = 40;

json parseJson(std::string_view text) {
    if (text.size() > kMaxFhirBytes)
        throw InterchangeError("The file has " + std::to_string(text.size()) + " bytes, more than the " +
                               std::to_string(kMaxFhirBytes) + " a FHIR message may have");
    const json::parser_callback_t depthLimit = [](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth)
            throw InterchangeError("The JSON is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return true;
    };
    try {
        return json::parse(text, depthLimit);
    } catch (const json::exception& e) {
        throw InterchangeError(std::string("The file is not valid JSON: ") + e.what());
    }
}

// Element access that names the place of a malformed element.
const json* member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object())
        throw InterchangeError(where + " is not a JSON object");
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string stringMember(const json& object, const char* key, const std::string& where) {
    const json* value = member(object, key, where);
    if (!value)
        return {};
    if (!value->is_string())
        throw InterchangeError(where + "." + key + " is not a text");
    return value->get<std::string>();
}

const json& firstOf(const json& array, const std::string& where) {
    if (!array.is_array() || array.empty())
        throw InterchangeError(where + " is not a list with an element");
    return array.front();
}

std::optional<csf::Date> fhirDate(const std::string& text, const std::string& where) {
    if (text.empty())
        return std::nullopt;
    try {
        if (text.size() < 10)
            throw csf::FieldError("short");
        return csf::parseDate(text.substr(0, 10));
    } catch (const csf::FieldError&) {
        throw InterchangeError(where + ": \"" + text.substr(0, 30) + "\" is not a full date YYYY-MM-DD");
    }
}

void readPatient(const json& patient, const std::string& where, LabMessage& out) {
    if (const json* ids = member(patient, "identifier", where))
        out.patientId = stringMember(firstOf(*ids, where + ".identifier"), "value", where + ".identifier[0]");
    if (const json* names = member(patient, "name", where)) {
        const json& name = firstOf(*names, where + ".name");
        out.familyName = stringMember(name, "family", where + ".name[0]");
        if (const json* given = member(name, "given", where + ".name[0]")) {
            const json& first = firstOf(*given, where + ".name[0].given");
            if (!first.is_string())
                throw InterchangeError(where + ".name[0].given[0] is not a text");
            out.givenName = first.get<std::string>();
        }
    }
    out.birthDate = fhirDate(stringMember(patient, "birthDate", where), where + ".birthDate");
}

// The coding to match: LOINC first, then the program's own, else the first given.
const json& chosenCoding(const json& codings, const std::string& where) {
    const json& first = firstOf(codings, where);
    for (const std::string_view preferred : {kLoincUri, kOwnCodesUri})
        for (const json& c : codings)
            if (c.is_object() && c.value("system", std::string()) == preferred)
                return c;
    return first;
}

void readQuantity(const json& quantity, const std::string& where, LabObservation& o) {
    const json* value = member(quantity, "value", where);
    if (!value || !value->is_number())
        throw InterchangeError(where + ".value is not a number");
    o.value = stringMember(quantity, "comparator", where) + decimalText(value->get<double>());
    o.unit = stringMember(quantity, "code", where);
    if (o.unit.empty())
        o.unit = stringMember(quantity, "unit", where);
}

LabObservation readObservation(const json& resource, const std::string& where) {
    LabObservation o;
    o.where = where;
    const json* code = member(resource, "code", where);
    if (!code)
        throw InterchangeError(where + " has no code");
    if (const json* codings = member(*code, "coding", where + ".code")) {
        const json& coding = chosenCoding(*codings, where + ".code.coding");
        o.system = stringMember(coding, "system", where + ".code.coding");
        o.code = stringMember(coding, "code", where + ".code.coding");
        o.name = stringMember(coding, "display", where + ".code.coding");
    }
    if (o.name.empty())
        o.name = stringMember(*code, "text", where + ".code");
    const std::string status = stringMember(resource, "status", where);
    o.withdrawn = status == "cancelled" || status == "entered-in-error";
    if (const json* quantity = member(resource, "valueQuantity", where)) {
        readQuantity(*quantity, where + ".valueQuantity", o);
    } else if (member(resource, "valueString", where)) {
        o.numeric = false;
        o.value = stringMember(resource, "valueString", where);
    } else if (const json* absent = member(resource, "dataAbsentReason", where)) {
        o.value = "(absent: " + stringMember(*absent, "text", where + ".dataAbsentReason") + ")";
    }
    return o;
}

void readResource(const json& resource, const std::string& where, LabMessage& out, bool& havePatient) {
    const std::string type = stringMember(resource, "resourceType", where);
    if (type == "Patient") {
        if (havePatient)
            throw InterchangeError(where + " is a second patient; one message must hold one patient");
        readPatient(resource, where + " (Patient)", out);
        havePatient = true;
    } else if (type == "Observation" || type == "DiagnosticReport") {
        if (type == "Observation")
            out.observations.push_back(readObservation(resource, where + " (Observation)"));
        takeSamplingDate(
            out, fhirDate(stringMember(resource, "effectiveDateTime", where), where + ".effectiveDateTime"),
            where);
    }
}

} // namespace

LabMessage readFhirResults(std::string_view text) {
    const json root = parseJson(text);
    LabMessage out;
    out.format = "FHIR R4";
    bool havePatient = false;
    const std::string type = stringMember(root, "resourceType", "The file");
    if (type == "Bundle") {
        const json* entries = member(root, "entry", "Bundle");
        if (!entries || !entries->is_array())
            throw InterchangeError("The Bundle has no list of entries");
        int n = 0;
        for (const json& entry : *entries) {
            const std::string where = "entry " + std::to_string(++n);
            if (const json* resource = member(entry, "resource", where))
                readResource(*resource, where, out, havePatient);
        }
    } else if (type == "Observation") {
        readResource(root, "Observation", out, havePatient);
    } else {
        throw InterchangeError("The file is a FHIR " +
                               (type.empty() ? std::string("text without resourceType") : type) +
                               "; a Bundle or an Observation is read");
    }
    if (out.observations.empty())
        throw InterchangeError("The FHIR message holds no Observation");
    return out;
}

namespace {

// A UUID-shaped id from the seed and a running number (name-based, not random: the same seed
// gives the same ids, which keeps references within one message consistent and tests exact).
std::string uuidFrom(std::string_view seed, int n) {
    const std::size_t a = std::hash<std::string_view>{}(seed);
    const std::size_t b = std::hash<std::string>{}(std::string(seed) + "#" + std::to_string(n));
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a & 0xffffffffu),
                  static_cast<unsigned>((a >> 32) & 0xffffu), static_cast<unsigned>(n & 0xfff),
                  static_cast<unsigned>(0x8000u | ((b >> 48) & 0x3fffu)),
                  static_cast<unsigned long long>(b & 0xffffffffffffull));
    return text;
}

ojson codeableConcept(std::string_view system, const std::string& code, const std::string& text) {
    return {{"coding", ojson::array({{{"system", system}, {"code", code}}})}, {"text", text}};
}

ojson observation(const ExportValue& v, const FindingExport& f, const std::string& status,
                  const std::string& patient) {
    ojson o = {{"resourceType", "Observation"},
               {"status", status},
               {"code", codeableConcept(v.loinc ? kLoincUri : kOwnCodesUri, v.code, v.text)},
               {"subject", {{"reference", patient}}}};
    if (f.samplingDate)
        o["effectiveDateTime"] = csf::formatDate(*f.samplingDate);
    if (v.number)
        o["valueQuantity"] = {{"value", *v.number}, {"unit", v.unit}, {"system", kUcumUri}, {"code", v.unit}};
    else
        o["valueString"] = v.valueText;
    return o;
}

} // namespace

std::string writeFhirResults(const FindingExport& finding, std::string_view idSeed) {
    const std::string status = finding.validated ? "final" : "preliminary";
    int n = 0;
    const std::string patientUrl = "urn:uuid:" + uuidFrom(idSeed, ++n);
    ojson patient = {{"resourceType", "Patient"}};
    if (!finding.patientId.empty())
        patient["identifier"] = ojson::array({{{"value", finding.patientId}}});
    if (finding.birthDate)
        patient["birthDate"] = csf::formatDate(*finding.birthDate);

    ojson entries = ojson::array({{{"fullUrl", patientUrl}, {"resource", patient}}});
    ojson results = ojson::array();
    const std::string reportUrl = "urn:uuid:" + uuidFrom(idSeed, ++n);
    for (const ExportValue& v : finding.values) {
        const std::string url = "urn:uuid:" + uuidFrom(idSeed, ++n);
        results.push_back({{"reference", url}});
        entries.push_back({{"fullUrl", url}, {"resource", observation(v, finding, status, patientUrl)}});
    }
    ojson report = {{"resourceType", "DiagnosticReport"},
                    {"status", status},
                    {"code", codeableConcept(kOwnCodesUri, "CSF_REPORT", "CSF findings")},
                    {"subject", {{"reference", patientUrl}}},
                    {"result", results}};
    if (finding.samplingDate)
        report["effectiveDateTime"] = csf::formatDate(*finding.samplingDate);
    if (!finding.reportPdf.empty())
        report["presentedForm"] = ojson::array({{{"contentType", "application/pdf"},
                                                 {"title", "CSF report"},
                                                 {"data", base64Encode(finding.reportPdf)}}});
    const ojson reportEntry = {{"fullUrl", reportUrl}, {"resource", report}};
    entries.insert(entries.begin() + 1, reportEntry);
    const ojson bundle = {{"resourceType", "Bundle"}, {"type", "collection"}, {"entry", entries}};
    return bundle.dump(2) + "\n";
}

} // namespace interchange
