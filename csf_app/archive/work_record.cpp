// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/work_record.h"

#include "ascii_text/ascii_case.h"
#include "csf_app/archive/record_kind.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace csf {

namespace {

// Fields that say nothing about the patient.
const std::array<FieldName, 7> kBookkeeping{"CSF_ITEM_ID", "NAME", "BEM_1",         "BEM_2",
                                            "BEM_3",       "ID",   kRecordKindField};

std::string_view trimmed(std::string_view text) {
    const auto blank = [](unsigned char c) { return c <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A name a person gave: not empty and not the count-based label of digits.
bool realName(std::string_view name) {
    name = trimmed(name);
    return std::any_of(name.begin(), name.end(), [](unsigned char c) { return !std::isdigit(c); });
}

bool holdsValuesBeyondTheName(const Record& record) {
    for (int i = 0; i < tbl_item::kFieldCount; ++i) {
        if (std::any_of(kBookkeeping.begin(), kBookkeeping.end(),
                        [i](FieldName f) { return f.index() == i; }))
            continue;
        const Value& v = record.value(i);
        if (const auto* flag = std::get_if<bool>(&v); flag && !*flag)
            continue;
        if (const auto* text = std::get_if<std::string>(&v); text && trimmed(*text).empty())
            continue;
        if (!std::holds_alternative<std::monostate>(v))
            return true;
    }
    return false;
}

} // namespace

bool isPatientName(std::string_view name) {
    return realName(name);
}

bool holdsEnteredValues(const Record& record) {
    return realName(record.asString("NAME")) || holdsValuesBeyondTheName(record);
}

Record emptiedForNextPatient(const Record& record) {
    Record next;
    for (const FieldName field : {FieldName("ID"), kRecordKindField, FieldName("CSF_ITEM_ID")})
        next.setValue(field, record.value(field));
    return next;
}

int antibodyResultCount(const Record& record) {
    int count = 0;
    for (std::size_t i = 0; i < antibodies().size(); ++i) {
        const FieldName qSpec = AntibodyFields::of(i).qSpec;
        if (!record.isEmpty(qSpec) && record.asDouble(qSpec) > 0.01)
            ++count;
    }
    return count;
}

bool namesAnotherPatient(const Record& record, std::string_view typed) {
    const std::string name = record.asString("NAME");
    const std::string_view before = trimmed(name);
    const std::string_view after = trimmed(typed);
    return realName(before) && !after.empty() && !ascii::equalsIgnoringCase(before, after) &&
           holdsValuesBeyondTheName(record);
}

} // namespace csf
