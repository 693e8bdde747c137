// SPDX-License-Identifier: GPL-3.0-or-later
// TblItem, the archive table: every record of every kind in ID order, a cursor, the states
// browse / edit / insert, a view filter ("Satzart = n") with its filtered flag, and a before-post
// rule. Posted and deleted records are passed at once to a sink (the ITEM.DB store) before the
// table itself changes, so a failed write leaves the table as it was.
//
// Over an archive file the table holds only a key of each record (its ID, kind and record
// number, enough to filter, order and count) and reads a record from the file when it is shown
// or edited, so its memory does not grow with the records' contents.
#pragma once

#include "csf_app/calc/record.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace csf {

class ArchiveTable {
public:
    enum class State { Browse, Edit, Insert };

    // Receives every post and delete before the table applies it; an exception aborts the
    // post (the record stays pending) or the delete (the record stays).
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void recordPosted(const Record& record) = 0;
        virtual void recordDeleted(std::int32_t id) = 0;
        // The ID of a record about to be inserted, when the sink hands them out (a store that
        // several workstations share); nothing lets the table count on from its own counter.
        virtual std::optional<std::int32_t> claimId() { return std::nullopt; }
    };

    // Where the table reads the records it does not hold itself: the archive file, which the
    // sink, when the table has both, writes.
    class Source {
    public:
        virtual ~Source() = default;
        // The record with that ID; throws ArchiveError when it cannot be read.
        virtual Record fetch(std::int32_t id) const = 0;
    };

    // What the table keeps of every record.
    struct Key {
        std::int32_t id = 0;
        std::optional<std::int32_t> kind;         // Satzart
        std::optional<std::int32_t> recordNumber; // CSF_ITEM_ID

        static Key of(const Record& r);
        bool operator==(const Key&) const = default;
    };

    // Runs at the start of every post, whoever posts; may change the pending record through
    // the table (modify, setValue, ...) and read recordCount(). An exception aborts the post.
    using BeforePost = std::function<void(ArchiveTable&)>;

    ArchiveTable();

    void setBeforePost(BeforePost rule) { beforePost_ = std::move(rule); }
    void setSink(Sink* sink) { sink_ = sink; }

    // Replaces every record (a load): any pending edit is dropped, the records are put in ID
    // order, the cursor goes to the first record of the view. nextId is the auto-increment
    // counter; it is raised above the highest ID present.
    void load(std::vector<Record> records, std::int64_t nextId);
    // As load(), for records that `source` holds: the table keeps their keys (in any order) and
    // reads a record when it needs it. `source` must outlive the table's use of it.
    void attach(const Source& source, std::vector<Key> keys, std::int64_t nextId);
    // The key of every posted record of every kind in ID order, whatever the filter.
    const std::vector<Key>& keys() const { return keys_; }
    // Every posted record of every kind in ID order, whatever the filter, each read from where it
    // is kept; throws ArchiveError when one cannot be read.
    std::vector<Record> records() const;
    // The ID the next inserted record receives; above the highest ID a record can hold once
    // every ID has been handed out.
    std::int64_t nextId() const { return nextId_; }

    // --- view -------------------------------------------------------------------------------
    // Filter text of the form "Satzart = <integer>", e.g. "Satzart = 1"; empty for none.
    // Changing the filter text or flag first ends a pending edit (checkBrowseMode), with the
    // view in force before the change; a change of the view in force moves to its first record.
    const std::string& filterText() const { return filterText_; }
    void setFilterText(std::string text);
    bool filtered() const { return filtered_; }
    void setFiltered(bool on);
    // Number of posted records in the view in force (a record being inserted is not counted;
    // one being edited counts by its posted values).
    int recordCount() const;

    // --- cursor (each move first ends a pending edit) ---------------------------------------
    void first();
    void prior();
    void next();
    void last();
    // Goes to the first record of the view, in ID order, whose field equals key (numbers are
    // compared as numbers, texts exactly, an empty field matches nothing). Returns whether one
    // was found; the cursor stays where it was otherwise.
    bool locate(FieldName field, const Value& key);
    // 1-based position of the current record in the view; 0 when there is none or it is being
    // inserted.
    int recNo() const;
    // The current record: the pending values while editing or inserting, else the posted
    // record under the cursor; null when the view is empty and nothing is being inserted. Valid
    // until the table changes or its cursor moves; throws ArchiveError when the record cannot be
    // read.
    const Record* current() const;

    // --- editing ----------------------------------------------------------------------------
    State state() const { return state_; }
    bool editing() const { return state_ != State::Browse; }
    // Whether a field of the pending record was written since edit() or append().
    bool modified() const { return modified_; }
    // Puts the current record into edit state (nothing happens while editing already).
    // Throws std::logic_error when there is no current record.
    void edit();
    // Ends a pending edit, then starts a new empty record in insert state; it gets its ID when
    // posted.
    void append();
    // Runs the before-post rule, hands the record to the sink and stores it. Inserting throws
    // ArchiveError, leaving the record pending, when no ID is left.
    void post();
    // Drops the pending changes; a record being inserted disappears.
    void cancel();
    // Posts the pending record when modified, otherwise cancels; nothing while browsing.
    void checkBrowseMode();
    // Removes the current posted record (a record being inserted is cancelled instead).
    void deleteRecord();

    // Writes of the pending record; each marks it modified. Throw std::logic_error while
    // browsing and FieldError for a bad field or value.
    void modify(const std::function<void(Record&)>& change);
    void setValue(FieldName field, Value v);
    void setInteger(FieldName field, std::int32_t v);
    void setDouble(FieldName field, double v);
    void setString(FieldName field, std::string_view text);
    void clear(FieldName field);

private:
    struct Filter {
        int field = -1;
        std::int32_t value = 0;
    };
    static Filter parseFilter(const std::string& text);
    bool visible(const Key& k) const;
    // The keys of a load or attach: any pending edit dropped, the cursor on the view's first.
    void replaceKeys(std::vector<Key> keys, std::int64_t nextId);
    // The posted record with that ID, from the table or its source.
    Record recordOf(std::int32_t id) const;
    std::vector<std::size_t> viewRows() const;
    std::optional<std::size_t> rowOf(std::int32_t id) const;
    void moveTo(const std::vector<std::size_t>& rows, std::size_t pos);
    // Keeps the cursor on a visible record after the view or the records changed: the record
    // itself if visible, else the next one in ID order, else the previous one.
    void settleCursor(std::int32_t around);
    void requireEditing(const char* what) const;

    std::vector<Key> keys_;
    // Posted records the source does not hold: all of them without a source, else those posted
    // while no sink wrote them.
    std::map<std::int32_t, Record> held_;
    const Source* source_ = nullptr;
    // The current record as last read from the source.
    mutable std::optional<Record> shown_;
    std::int64_t nextId_ = 1;
    std::optional<std::int32_t> cursorId_;
    State state_ = State::Browse;
    Record pending_;
    bool modified_ = false;
    std::string filterText_;
    Filter filter_;
    bool filtered_ = false;
    BeforePost beforePost_;
    Sink* sink_ = nullptr;
};

} // namespace csf
