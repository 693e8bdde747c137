// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/spinora3_batch/record_json.h"

#include "ascii_text/ascii_case.h"
#include "utf8/utf8.h"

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

constexpr std::size_t kShownCharacters = 40;

std::string cut(const std::string& text) {
    return text.size() > kShownCharacters ? text.substr(0, kShownCharacters - 3) + "..." : text;
}

// A value as JSON text, control characters escaped, at most 40 characters.
std::string shown(const json& value) {
    return cut(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// "key \"NAME\"" for messages.
std::string keyText(const std::string& key) {
    return "key " + shown(key);
}

[[noreturn]] void badValue(const std::string& key, const std::string& expected, const json& value) {
    throw InputError(keyText(key) + ": expected " + expected + ", got " + shown(value));
}

// A parser message without the parser's code, the token it quotes cut to 40 characters.
std::string parserMessage(std::string message) {
    const std::size_t bracket = message.find("] ");
    if (bracket != std::string::npos)
        message.erase(0, bracket + 2);
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    if (open != std::string::npos && close > open && close - open - 1 > kShownCharacters)
        message = message.substr(0, open + 1) + cut(message.substr(open + 1, close - open - 1)) +
                  message.substr(close);
    std::string escaped;
    for (const char c : message)
        escaped += static_cast<unsigned char>(c) < 0x20 ? shown(std::string(1, c)) : std::string(1, c);
    return escaped;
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
        if (text.find('\0') != std::string::npos)
            throw InputError(keyText(key) + ": a text with a NUL character (\\u0000)");
        if (utf8::countCharacters(text) > static_cast<std::size_t>(field.size))
            throw InputError(keyText(key) + ": text longer than " + std::to_string(field.size) +
                             " characters");
        return text;
    }
    case csf::FieldType::Date:
        if (!value.is_string())
            badValue(key, "a date \"YYYY-MM-DD\"", value);
        try {
            return csf::parseDate(value.get<std::string>());
        } catch (const csf::FieldError& e) {
            throw InputError(keyText(key) + ": " + e.what());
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
    // A key given twice, in any letter case, is refused: the parser would keep the last silently.
    constexpr int kDeepestContainer = 1;
    std::map<std::string, std::string> keys; // lower-case spelling -> key as given
    auto check = [&](int depth, json::parse_event_t event, json& parsed) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth > kDeepestContainer)
            throw InputError("arrays or objects nested more than " + std::to_string(kDeepestContainer + 1) +
                             " levels deep; a record is one flat JSON object");
        if (event == json::parse_event_t::key && depth == 1) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (auto [it, fresh] = keys.emplace(ascii::lowerCase(key), key); !fresh)
                throw InputError(keyText(key) + ": field given twice (also as " + shown(it->second) + ")");
        }
        return true;
    };
    json document;
    try {
        document = json::parse(text, check);
    } catch (const json::parse_error& e) {
        throw InputError("malformed JSON: " + parserMessage(e.what()));
    } catch (const json::out_of_range& e) {
        throw InputError("malformed JSON: " + parserMessage(e.what()) +
                         " (beyond the range of double precision)");
    }
    if (!document.is_object())
        throw InputError("the record must be a JSON object, got " + std::string(document.type_name()));
    csf::Record record;
    for (const auto& [key, value] : document.items()) {
        const std::optional<csf::FieldName> field = csf::FieldName::find(key);
        if (!field)
            throw InputError(keyText(key) + ": no such field in the archive table");
        const int index = field->index();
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
