#include "record.h"

#include "antibodies.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace csf {

namespace {

struct BaseField {
    const char* name;
    FieldType type;
};

constexpr FieldType I = FieldType::Integer;
constexpr FieldType D = FieldType::Double;
constexpr FieldType S = FieldType::String;

// Fields before the antibody groups, in stored order.
// clang-format off
constexpr std::array<BaseField, 59> kBaseFields{{
    {"CSF_ITEM_ID", I}, {"NAME", S}, {"BEM_1", S}, {"BEM_2", S}, {"BEM_3", S},
    {"Geburtsdatum", FieldType::Date}, {"AGE", I}, {"Abnahmeort", I}, {"Pointsize", I},
    {"Pointkind", I}, {"Aktiv", I}, {"Cell_Count", I}, {"TP", I}, {"Lactat", D},
    {"ALB_C", D}, {"ALB_S", D}, {"ALB_Q", D}, {"ALB_I", D},
    {"IGG_C", D}, {"IGG_S", D}, {"IGG_Q", D}, {"IGG_I", D}, {"IGG_IF", D}, {"IGG_MEAN", D}, {"IGG_LIM", D}, {"IGG_LOC", D},
    {"IGA_C", D}, {"IGA_S", D}, {"IGA_Q", D}, {"IGA_I", D}, {"IGA_IF", D}, {"IGA_MEAN", D}, {"IGA_LIM", D}, {"IGA_LOC", D},
    {"IGM_C", D}, {"IGM_S", D}, {"IGM_Q", D}, {"IGM_I", D}, {"IGM_IF", D}, {"IGM_MEAN", D}, {"IGM_LIM", D}, {"IGM_LOC", D},
    {"CEA_C", D}, {"CEA_S", D}, {"CEA_Q", D}, {"CEA_I", D}, {"CEA_IF", D}, {"CEA_MEAN", D}, {"CEA_LIM", D}, {"CEA_LOC", D},
    {"VEXA_C", D}, {"VEXA_S", D}, {"VEXA_Q", D}, {"VEXA_IF", D}, {"VEXA_MEAN", D}, {"VEXA_LIM", D}, {"VEXA_LOC", D},
    {"ID", FieldType::AutoInc}, {"Satzart", I},
}};
// clang-format on

// Each antibody group holds these fields, named key + suffix.
constexpr std::array<BaseField, 5> kAntibodyFields{{
    {"_QSpec", D},
    {"_AI", D},
    {"_n", FieldType::Boolean},
    {"_b", FieldType::Boolean},
    {"_p", FieldType::Boolean},
}};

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
    for (const BaseField& f : kBaseFields)
        fields.push_back({f.name, f.type, f.type == S ? kStringSize : 0});
    for (const Antibody& ab : antibodies())
        for (const BaseField& f : kAntibodyFields)
            fields.push_back({std::string(ab.key) + f.name, f.type, 0});
    fields.push_back({"SAMPLE_DATE", FieldType::Date, 0}); // date the sample was taken
    return fields;
}

const std::vector<FieldDef>& fields() {
    static const std::vector<FieldDef> all = buildFields();
    return all;
}

const std::unordered_map<std::string, int>& fieldsByName() {
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> m;
        for (std::size_t i = 0; i < fields().size(); ++i)
            m.emplace(upper(fields()[i].name), static_cast<int>(i));
        return m;
    }();
    return map;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

// Cuts a UTF-8 text after `size` characters.
std::string cut(std::string text, int size) {
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == size) {
            text.resize(i);
            break;
        }
    }
    return text;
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

int findField(std::string_view name) {
    auto it = fieldsByName().find(upper(name));
    return it == fieldsByName().end() ? -1 : it->second;
}

int fieldIndex(std::string_view name) {
    int index = findField(name);
    if (index < 0)
        throw FieldError("Unknown field \"" + std::string(name) + "\" in the patient record");
    return index;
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

bool Record::isEmpty(std::string_view name) const {
    return std::holds_alternative<std::monostate>(value(name));
}

void Record::clear(std::string_view name) {
    values_[fieldIndex(name)] = std::monostate{};
}

double Record::asDouble(std::string_view name) const {
    const int i = fieldIndex(name);
    const Value v = readAs(values_[i], i, FieldType::Double);
    return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
}

std::int32_t Record::asInteger(std::string_view name) const {
    const int i = fieldIndex(name);
    const Value v = readAs(values_[i], i, FieldType::Integer);
    return std::holds_alternative<std::int32_t>(v) ? std::get<std::int32_t>(v) : 0;
}

bool Record::asBoolean(std::string_view name) const {
    const int i = fieldIndex(name);
    const Value v = readAs(values_[i], i, FieldType::Boolean);
    return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

std::string Record::asString(std::string_view name) const {
    const int i = fieldIndex(name);
    const Value v = readAs(values_[i], i, FieldType::String);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

void Record::setDouble(std::string_view name, double v) {
    setValue(name, v);
}
void Record::setInteger(std::string_view name, std::int32_t v) {
    setValue(name, v);
}
void Record::setBoolean(std::string_view name, bool v) {
    setValue(name, v);
}
void Record::setString(std::string_view name, std::string_view text) {
    setValue(name, std::string(text));
}

} // namespace csf
