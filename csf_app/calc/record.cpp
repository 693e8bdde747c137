// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/calc/record.h"

#include "utf8/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace csf {

namespace {

constexpr int kStringSize = 50;

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::vector<FieldDef> buildFields() {
    std::vector<FieldDef> fields;
    const auto add = [&](std::string name, FieldType type) {
        fields.push_back({std::move(name), type, type == FieldType::String ? kStringSize : 0});
    };
    for (const FieldSpec& f : tbl_item::kBaseFields)
        add(std::string(f.name), f.type);
    for (const Antibody& ab : kAntibodies)
        for (const FieldSpec& f : tbl_item::kAntibodyFields)
            add(std::string(ab.key) + std::string(f.name), f.type);
    for (const FieldSpec& f : tbl_item::kAppendedFields)
        add(std::string(f.name), f.type);
    return fields;
}

const std::vector<FieldDef>& fields() {
    static const std::vector<FieldDef> all = buildFields();
    return all;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

// Cuts a UTF-8 text after `size` characters.
std::string cut(std::string_view text, int size) {
    return std::string(utf8::prefix(text, static_cast<std::size_t>(size)));
}

std::string numberText(double v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string numberText(std::int32_t v) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

[[noreturn]] void cannotHold(const FieldDef& f, const std::string& what) {
    throw FieldError("Field \"" + f.name + "\" (" + std::string(fieldTypeName(f.type)) + ") cannot hold " +
                     what);
}

std::string describe(const Value& v) {
    struct {
        std::string operator()(std::monostate) const { return "an empty value"; }
        std::string operator()(std::int32_t i) const { return "the number " + numberText(i); }
        std::string operator()(double d) const { return "the number " + numberText(d); }
        std::string operator()(const std::string& s) const { return "the text \"" + s + "\""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(Date d) const { return "the date " + formatDate(d); }
    } visitor;
    return std::visit(visitor, v);
}

double parseNumber(const FieldDef& f, std::string_view text) {
    std::string_view t = trimmed(text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double d = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), d);
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size())
        cannotHold(f, "the text \"" + std::string(text) + "\"");
    return d;
}

std::int32_t toInteger(const FieldDef& f, double d) {
    double r = std::nearbyint(d);
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
        cannotHold(f, "the number " + numberText(d));
    return static_cast<std::int32_t>(r);
}

// Converts any value into the kind of field f.
Value convert(const FieldDef& f, const Value& v) {
    if (std::holds_alternative<std::monostate>(v))
        return v;
    const auto* text = std::get_if<std::string>(&v);
    if (f.type != FieldType::String && text && trimmed(*text).empty())
        return std::monostate{};
    switch (f.type) {
    case FieldType::Double:
        if (auto* i = std::get_if<std::int32_t>(&v))
            return static_cast<double>(*i);
        if (auto* d = std::get_if<double>(&v))
            return *d;
        if (auto* b = std::get_if<bool>(&v))
            return *b ? 1.0 : 0.0;
        if (text)
            return parseNumber(f, *text);
        break;
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (auto* i = std::get_if<std::int32_t>(&v))
            return *i;
        if (auto* d = std::get_if<double>(&v))
            return toInteger(f, *d);
        if (auto* b = std::get_if<bool>(&v))
            return std::int32_t{*b ? 1 : 0};
        if (text)
            return toInteger(f, parseNumber(f, *text));
        break;
    case FieldType::Boolean:
        if (auto* b = std::get_if<bool>(&v))
            return *b;
        if (auto* i = std::get_if<std::int32_t>(&v))
            return *i != 0;
        if (auto* d = std::get_if<double>(&v))
            return *d != 0;
        if (text) {
            std::string t = upper(trimmed(*text));
            if (t == "TRUE" || t == "1")
                return true;
            if (t == "FALSE" || t == "0")
                return false;
        }
        break;
    case FieldType::Date:
        if (auto* date = std::get_if<Date>(&v))
            return *date;
        if (text)
            return parseDate(trimmed(*text));
        break;
    case FieldType::String:
        if (text)
            return cut(*text, f.size);
        if (auto* i = std::get_if<std::int32_t>(&v))
            return numberText(*i);
        if (auto* d = std::get_if<double>(&v))
            return numberText(*d);
        if (auto* b = std::get_if<bool>(&v))
            return std::string(*b ? "True" : "False");
        if (auto* date = std::get_if<Date>(&v))
            return formatDate(*date);
        break;
    }
    cannotHold(f, describe(v));
}

// The value of field `index` as a field of `type` would hold it.
Value readAs(const Value& v, int index, FieldType type) {
    FieldDef as = tblItemFields()[index];
    as.type = type;
    as.size = kStringSize;
    return convert(as, v);
}

} // namespace

std::span<const FieldDef> tblItemFields() {
    return fields();
}

FieldName FieldName::at(std::string_view name) {
    const std::optional<FieldName> field = find(name);
    if (!field)
        throw FieldError("Unknown field \"" + std::string(name) + "\" in the patient record");
    return *field;
}

std::string_view fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return "integer";
    case FieldType::Double:
        return "double";
    case FieldType::String:
        return "string";
    case FieldType::Date:
        return "date";
    case FieldType::Boolean:
        return "Boolean";
    case FieldType::AutoInc:
        return "auto-increment";
    }
    return "unknown";
}

std::string formatDate(Date date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buf;
}

Date parseDate(std::string_view text) {
    int y = 0;
    unsigned m = 0, d = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    auto r1 = std::from_chars(p, end, y);
    bool ok = r1.ec == std::errc() && r1.ptr != end && *r1.ptr == '-';
    if (ok) {
        auto r2 = std::from_chars(r1.ptr + 1, end, m);
        ok = r2.ec == std::errc() && r2.ptr != end && *r2.ptr == '-';
        if (ok) {
            auto r3 = std::from_chars(r2.ptr + 1, end, d);
            ok = r3.ec == std::errc() && r3.ptr == end;
        }
    }
    Date date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!ok || !date.ok())
        throw FieldError("\"" + std::string(text) + "\" is not a date of the form YYYY-MM-DD");
    return date;
}

Record::Record() : values_(tblItemFields().size()) {}

void Record::setValue(int index, Value v) {
    values_.at(index) = convert(tblItemFields()[index], v);
}

bool Record::isEmpty(FieldName field) const {
    return std::holds_alternative<std::monostate>(value(field));
}

void Record::clear(FieldName field) {
    values_[field.index()] = std::monostate{};
}

double Record::asDouble(FieldName field) const {
    const int i = field.index();
    const Value v = readAs(values_[i], i, FieldType::Double);
    return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
}

std::int32_t Record::asInteger(FieldName field) const {
    const int i = field.index();
    const Value v = readAs(values_[i], i, FieldType::Integer);
    return std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v) : 0;
}

bool Record::asBoolean(FieldName field) const {
    const int i = field.index();
    const Value v = readAs(values_[i], i, FieldType::Boolean);
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

std::string Record::asString(FieldName field) const {
    const int i = field.index();
    const Value v = readAs(values_[i], i, FieldType::String);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

void Record::setDouble(FieldName field, double v) {
    setValue(field, v);
}
void Record::setInteger(FieldName field, std::int32_t v) {
    setValue(field, v);
}
void Record::setBoolean(FieldName field, bool v) {
    setValue(field, v);
}
void Record::setString(FieldName field, std::string_view text) {
    setValue(field, std::string(text));
}

} // namespace csf
