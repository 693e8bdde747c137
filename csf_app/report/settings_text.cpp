// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/report/settings_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace report {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether the line ends in a backslash that is not itself escaped: the value goes on in the next line.
bool continues(std::string_view line) {
    std::size_t backslashes = 0;
    for (auto it = line.rbegin(); it != line.rend() && *it == '\\'; ++it)
        ++backslashes;
    return backslashes % 2 == 1;
}

// The logical lines of the text: a line ending in a lone backslash is joined with the next.
std::vector<std::string> logicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string pending;
    bool joining = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (joining)
            pending.append(trimmed(line));
        else
            pending.assign(line);
        joining = continues(pending);
        if (joining) {
            pending.pop_back();
            continue;
        }
        lines.push_back(std::move(pending));
        pending.clear();
    }
    if (joining)
        lines.push_back(std::move(pending));
    return lines;
}

// The escapes \n, \t, \r, \\ and \" undone; any other backslash stays as it stands.
std::string unescaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[i + 1]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
        case '"':
            out += s[i + 1];
            break;
        default:
            out += '\\';
            out += s[i + 1];
            break;
        }
        ++i;
    }
    return out;
}

// Whether `s` is one quoted string: its first unescaped quote after the opening one is its last character.
bool quotedWhole(std::string_view s) {
    if (s.size() < 2 || s.front() != '"')
        return false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1 == s.size();
    }
    return false;
}

std::string plainValue(std::string_view raw) {
    raw = trimmed(raw);
    if (quotedWhole(raw))
        return unescaped(raw.substr(1, raw.size() - 2));
    std::string value = unescaped(raw);
    // The settings writer doubles a leading "@", which would otherwise mark a typed value.
    if (value.rfind("@@", 0) == 0)
        value.erase(0, 1);
    return value;
}

} // namespace

std::optional<std::string> settingsValue(std::string_view fileText, std::string_view section,
                                         std::string_view key) {
    std::optional<std::string> found;
    bool inSection = false;
    for (const std::string& line : logicalLines(fileText)) {
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == ';' || text.front() == '#')
            continue;
        if (text.front() == '[' && text.back() == ']') {
            inSection = sameWord(trimmed(text.substr(1, text.size() - 2)), section);
            continue;
        }
        const std::size_t equals = text.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        if (sameWord(trimmed(text.substr(0, equals)), key))
            found = plainValue(text.substr(equals + 1));
    }
    return found;
}

} // namespace report
