#include "record_json.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

namespace batch {

namespace {

using nlohmann::json;

std::string shown(const json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

[[noreturn]] void badValue(const std::string& key, const std::string& expected, const json& value) {
    throw InputError("key \"" + key + "\": expected " + expected + ", got " + shown(value));
}

std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The value a JSON value gives the field, or an InputError naming the key.
csf::Value fieldValue(const std::string& key, const csf::FieldDef& field, const json& value) {
    if (value.is_null())
        return std::monostate{};
    switch (field.type) {
    case csf::FieldType::Double:
        if (!value.is_number())
            badValue(key, "a number", value);
        return value.get<double>();
    case csf::FieldType::Integer:
    case csf::FieldType::AutoInc: {
        if (!value.is_number())
            badValue(key, "a whole number", value);
        const double d = value.get<double>();
        if (d != std::trunc(d) || d < std::numeric_limits<std::int32_t>::min() ||
            d > std::numeric_limits<std::int32_t>::max())
            badValue(key, "a whole number", value);
        return static_cast<std::int32_t>(d);
    }
    case csf::FieldType::Boolean:
        if (!value.is_boolean())
            badValue(key, "true or false", value);
        return value.get<bool>();
    case csf::FieldType::String: {
        if (!value.is_string())
            badValue(key, "a text", value);
        const std::string text = value.get<std::string>();
        if (characters(text) > static_cast<std::size_t>(field.size))
            throw InputError("key \"" + key + "\": text longer than " + std::to_string(field.size) +
                             " characters");
        return text;
    }
    case csf::FieldType::Date:
        if (!value.is_string())
            badValue(key, "a date \"YYYY-MM-DD\"", value);
        try {
            return csf::parseDate(value.get<std::string>());
        } catch (const csf::FieldError& e) {
            throw InputError("key \"" + key + "\": " + e.what());
        }
    }
    badValue(key, "a value", value);
}

json valueJson(const csf::Value& v) {
    struct {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(std::int32_t i) const { return i; }
        json operator()(double d) const { return d; }
        json operator()(const std::string& s) const { return s; }
        json operator()(bool b) const { return b; }
        json operator()(csf::Date d) const { return csf::formatDate(d); }
    } visitor;
    return std::visit(visitor, v);
}

} // namespace

std::string readInputText(const std::string& path) {
    if (path == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw InputError("cannot read the record file \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

csf::Record recordFromJson(const std::string& text) {
    // A record is one flat object; a value that is itself an array or object is refused below
    // with its key. Anything nested deeper is refused while it is read, so that no deep value
    // is ever built, printed or torn down recursively.
    constexpr int kDeepestContainer = 1;
    auto refuseDeepNesting = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth > kDeepestContainer)
            throw InputError("arrays or objects nested more than " + std::to_string(kDeepestContainer + 1) +
                             " levels deep; a record is one flat JSON object");
        return true;
    };
    json document;
    try {
        document = json::parse(text, refuseDeepNesting);
    } catch (const json::parse_error& e) {
        std::string message = e.what();
        const std::size_t bracket = message.find("] ");
        if (bracket != std::string::npos)
            message.erase(0, bracket + 2);
        throw InputError("malformed JSON: " + message);
    }
    if (!document.is_object())
        throw InputError("the record must be a JSON object, got " + std::string(document.type_name()));
    csf::Record record;
    std::map<int, std::string> given; // field index -> key that set it
    for (const auto& [key, value] : document.items()) {
        const std::optional<csf::FieldName> field = csf::FieldName::find(key);
        if (!field)
            throw InputError("key \"" + key + "\": no such field in the archive table");
        const int index = field->index();
        if (auto [it, fresh] = given.emplace(index, key); !fresh)
            throw InputError("key \"" + key + "\": field given twice (also as \"" + it->second + "\")");
        record.setValue(index, fieldValue(key, csf::tblItemFields()[index], value));
    }
    return record;
}

nlohmann::ordered_json recordToJson(const csf::Record& record, bool albQAboveAgeLimit) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    const auto fields = csf::tblItemFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        out[fields[i].name] = valueJson(record.value(static_cast<int>(i)));
    out["ALB_Q_above_age_limit"] = albQAboveAgeLimit;
    return out;
}

} // namespace batch
