// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/embed/resource_table.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace res {

namespace {
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

const Resource* ResourceTable::entry(std::string_view name) const {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const Resource& r) { return sameIgnoringCase(r.name, name); });
    return it == items_.end() ? nullptr : &*it;
}

std::optional<std::string_view> ResourceTable::find(std::string_view name) const {
    if (const Resource* r = entry(name))
        return r->data;
    return std::nullopt;
}

std::string_view ResourceTable::get(std::string_view name) const {
    if (auto data = find(name))
        return *data;
    throw std::runtime_error("Resource \"" + std::string(name) + "\" not found");
}

std::vector<std::string_view> ResourceTable::names() const {
    std::vector<std::string_view> out;
    for (const Resource& r : items_)
        out.push_back(r.name);
    return out;
}

} // namespace res
