// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/archive/archive_table.h"

#include "csf_app/archive/archive_error.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace csf {

namespace {

constexpr FieldName kIdField = "ID";
constexpr FieldName kKindField = "Satzart";
constexpr FieldName kNumberField = "CSF_ITEM_ID";

std::int32_t idOf(const Record& r) {
    return std::get<std::int32_t>(r.value(kIdField));
}

std::optional<std::int32_t> integerOf(const Record& r, FieldName field) {
    const auto* n = std::get_if<std::int32_t>(&r.value(field));
    return n ? std::optional(*n) : std::nullopt;
}

Value valueOf(const std::optional<std::int32_t>& n) {
    return n ? Value{*n} : Value{};
}

bool byId(const ArchiveTable::Key& a, const ArchiveTable::Key& b) {
    return a.id < b.id;
}

std::optional<double> numberOf(const Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    return std::nullopt;
}

bool sameValue(const Value& field, const Value& key) {
    if (std::holds_alternative<std::monostate>(field))
        return false;
    const auto a = numberOf(field);
    const auto b = numberOf(key);
    if (a && b)
        return *a == *b;
    return field == key;
}

std::string_view trimmed(std::string_view s) {
    const auto begin = s.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

} // namespace

ArchiveTable::Key ArchiveTable::Key::of(const Record& r) {
    return {idOf(r), integerOf(r, kKindField), integerOf(r, kNumberField)};
}

ArchiveTable::ArchiveTable() = default;

ArchiveTable::Filter ArchiveTable::parseFilter(const std::string& text) {
    const std::string_view all = trimmed(text);
    if (all.empty())
        return {};
    const auto eq = all.find('=');
    if (eq == std::string_view::npos)
        throw std::invalid_argument("Filter text \"" + text +
                                    "\" is not of the form \"<field> = <number>\".");
    Filter f;
    f.field = FieldName::at(trimmed(all.substr(0, eq))).index();
    if (f.field != kKindField.index())
        throw std::invalid_argument("Filter text \"" + text + "\" does not name the record kind Satzart.");
    const std::string_view number = trimmed(all.substr(eq + 1));
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), f.value);
    if (ec != std::errc() || end != number.data() + number.size())
        throw std::invalid_argument("Filter text \"" + text + "\" does not end in a whole number.");
    return f;
}

bool ArchiveTable::visible(const Key& k) const {
    if (!filtered_ || filter_.field < 0)
        return true;
    return k.kind && *k.kind == filter_.value;
}

std::vector<std::size_t> ArchiveTable::viewRows() const {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (visible(keys_[i]))
            rows.push_back(i);
    return rows;
}

std::optional<std::size_t> ArchiveTable::rowOf(std::int32_t id) const {
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), id,
                                     [](const Key& k, std::int32_t key) { return k.id < key; });
    if (it == keys_.end() || it->id != id)
        return std::nullopt;
    return static_cast<std::size_t>(it - keys_.begin());
}

Record ArchiveTable::recordOf(std::int32_t id) const {
    if (const auto held = held_.find(id); held != held_.end())
        return held->second;
    if (!source_)
        throw std::logic_error("The archive table holds no record with ID " + std::to_string(id) + ".");
    return source_->fetch(id);
}

void ArchiveTable::moveTo(const std::vector<std::size_t>& rows, std::size_t pos) {
    if (pos < rows.size())
        cursorId_ = keys_[rows[pos]].id;
    else
        cursorId_.reset();
}

void ArchiveTable::settleCursor(std::int32_t around) {
    if (cursorId_) {
        const auto row = rowOf(*cursorId_);
        if (row && visible(keys_[*row]))
            return;
    }
    const auto rows = viewRows();
    for (std::size_t pos = 0; pos < rows.size(); ++pos)
        if (keys_[rows[pos]].id > around)
            return moveTo(rows, pos);
    moveTo(rows, rows.size() - 1); // the last one before `around`, or none (wraps past the end)
}

void ArchiveTable::requireEditing(const char* what) const {
    if (!editing())
        throw std::logic_error(std::string("Cannot ") + what + ": the archive record is not being edited.");
}

void ArchiveTable::load(std::vector<Record> records, std::int64_t nextId) {
    std::vector<Key> keys;
    std::map<std::int32_t, Record> held;
    for (Record& r : records) {
        keys.push_back(Key::of(r));
        held.insert_or_assign(idOf(r), std::move(r));
    }
    replaceKeys(std::move(keys), nextId);
    held_ = std::move(held);
    source_ = nullptr;
}

void ArchiveTable::attach(const Source& source, std::vector<Key> keys, std::int64_t nextId) {
    replaceKeys(std::move(keys), nextId);
    held_.clear();
    source_ = &source;
}

void ArchiveTable::replaceKeys(std::vector<Key> keys, std::int64_t nextId) {
    std::sort(keys.begin(), keys.end(), byId);
    keys_ = std::move(keys);
    shown_.reset();
    nextId_ = std::max(nextId, keys_.empty() ? 1 : std::int64_t{keys_.back().id} + 1);
    state_ = State::Browse;
    modified_ = false;
    moveTo(viewRows(), 0);
}

std::vector<Record> ArchiveTable::records() const {
    std::vector<Record> out;
    out.reserve(keys_.size());
    for (const Key& k : keys_)
        out.push_back(recordOf(k.id));
    return out;
}

void ArchiveTable::setFilterText(std::string text) {
    checkBrowseMode();
    filter_ = parseFilter(text);
    filterText_ = std::move(text);
    if (filtered_)
        moveTo(viewRows(), 0);
}

void ArchiveTable::setFiltered(bool on) {
    checkBrowseMode();
    if (on == filtered_)
        return;
    filtered_ = on;
    moveTo(viewRows(), 0);
}

int ArchiveTable::recordCount() const {
    return static_cast<int>(viewRows().size());
}

void ArchiveTable::first() {
    checkBrowseMode();
    moveTo(viewRows(), 0);
}

void ArchiveTable::last() {
    checkBrowseMode();
    const auto rows = viewRows();
    moveTo(rows, rows.size() - 1);
}

void ArchiveTable::next() {
    checkBrowseMode();
    const auto rows = viewRows();
    const int pos = recNo();
    if (pos > 0 && static_cast<std::size_t>(pos) < rows.size())
        moveTo(rows, pos);
}

void ArchiveTable::prior() {
    checkBrowseMode();
    const auto rows = viewRows();
    const int pos = recNo();
    if (pos > 1)
        moveTo(rows, pos - 2);
}

bool ArchiveTable::locate(FieldName field, const Value& key) {
    checkBrowseMode();
    for (std::size_t row : viewRows()) {
        const Key& k = keys_[row];
        // The fields of the key need no read of the record.
        const Value value = field == kIdField       ? Value{k.id}
                            : field == kKindField   ? valueOf(k.kind)
                            : field == kNumberField ? valueOf(k.recordNumber)
                                                    : recordOf(k.id).value(field);
        if (sameValue(value, key)) {
            cursorId_ = k.id;
            return true;
        }
    }
    return false;
}

int ArchiveTable::recNo() const {
    if (state_ == State::Insert || !cursorId_)
        return 0;
    const auto rows = viewRows();
    for (std::size_t pos = 0; pos < rows.size(); ++pos)
        if (keys_[rows[pos]].id == *cursorId_)
            return static_cast<int>(pos) + 1;
    return 0;
}

const Record* ArchiveTable::current() const {
    if (editing())
        return &pending_;
    if (!cursorId_)
        return nullptr;
    if (const auto held = held_.find(*cursorId_); held != held_.end())
        return &held->second;
    if (!shown_ || idOf(*shown_) != *cursorId_)
        shown_ = recordOf(*cursorId_);
    return &*shown_;
}

void ArchiveTable::edit() {
    if (editing())
        return;
    if (!cursorId_)
        throw std::logic_error("Cannot edit: the archive view shows no record.");
    pending_ = recordOf(*cursorId_);
    state_ = State::Edit;
    modified_ = false;
}

void ArchiveTable::append() {
    checkBrowseMode();
    pending_ = Record();
    state_ = State::Insert;
    modified_ = false;
}

void ArchiveTable::post() {
    requireEditing("post");
    if (state_ == State::Insert && nextId_ > std::numeric_limits<std::int32_t>::max())
        throw ArchiveError("No ID is left for a new archive record: every ID up to " +
                           std::to_string(std::numeric_limits<std::int32_t>::max()) +
                           " has been handed out. The record has not been stored.");
    if (beforePost_)
        beforePost_(*this);
    const bool inserting = state_ == State::Insert;
    Record record = pending_;
    const std::optional<std::int32_t> claimed = inserting && sink_ ? sink_->claimId() : std::nullopt;
    const std::int32_t id = !inserting ? *cursorId_ : claimed ? *claimed : static_cast<std::int32_t>(nextId_);
    record.setValue(kIdField, id);
    if (sink_)
        sink_->recordPosted(record);
    if (inserting) {
        keys_.push_back(Key::of(record)); // the new ID is the highest
        nextId_ = std::max<std::int64_t>(nextId_, std::int64_t{id} + 1);
    } else {
        keys_[*rowOf(id)] = Key::of(record);
    }
    // Written by the sink, the record is read from the source again; otherwise the table keeps it.
    if (sink_ && source_)
        held_.erase(id);
    else
        held_.insert_or_assign(id, std::move(record));
    shown_.reset();
    state_ = State::Browse;
    modified_ = false;
    cursorId_ = id;
    settleCursor(id);
}

void ArchiveTable::cancel() {
    if (!editing())
        return;
    state_ = State::Browse;
    modified_ = false;
    settleCursor(cursorId_.value_or(0));
}

void ArchiveTable::checkBrowseMode() {
    if (!editing())
        return;
    if (modified_)
        post();
    else
        cancel();
}

void ArchiveTable::deleteRecord() {
    if (state_ == State::Insert)
        return cancel();
    cancel();
    if (!cursorId_)
        throw std::logic_error("Cannot delete: the archive view shows no record.");
    const std::int32_t id = *cursorId_;
    if (sink_)
        sink_->recordDeleted(id);
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(*rowOf(id)));
    held_.erase(id);
    shown_.reset();
    cursorId_.reset();
    settleCursor(id);
}

void ArchiveTable::modify(const std::function<void(Record&)>& change) {
    requireEditing("change a field");
    change(pending_);
    modified_ = true;
}

void ArchiveTable::setValue(FieldName field, Value v) {
    modify([&](Record& r) { r.setValue(field, std::move(v)); });
}

void ArchiveTable::setInteger(FieldName field, std::int32_t v) {
    modify([&](Record& r) { r.setInteger(field, v); });
}

void ArchiveTable::setDouble(FieldName field, double v) {
    modify([&](Record& r) { r.setDouble(field, v); });
}

void ArchiveTable::setString(FieldName field, std::string_view text) {
    modify([&](Record& r) { r.setString(field, text); });
}

void ArchiveTable::clear(FieldName field) {
    modify([&](Record& r) { r.clear(field); });
}

} // namespace csf
