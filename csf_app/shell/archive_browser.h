// SPDX-License-Identifier: GPL-3.0-or-later
// The list of archive records with its search field, shown in the archive view. The highlighted
// row is always the record the window shows: a click on a row or the arrow keys open that
// record, the search narrows the list as the user types and opens its first hit (or, when
// nothing matches, says so and the window shows no record), a click on a column head sorts by
// it and keeps the row. The rows come from csf::ArchiveList.
#pragma once

#include "csf_app/archive/archive_list.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QTableView;

class ArchiveListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArchiveListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Lists from `list` (none: an empty list) with the search text and sort order in force.
    void reload(const csf::ArchiveList* list, const QString& search);
    std::int32_t idAt(int row) const { return rows_.at(row).id; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    const csf::ArchiveList* list_ = nullptr;
    csf::ArchiveListQuery query_;
    std::vector<csf::ArchiveListRow> rows_;
};

class ArchiveBrowser : public QWidget {
    Q_OBJECT
public:
    explicit ArchiveBrowser(QWidget* parent = nullptr);
    ~ArchiveBrowser() override;

    // Reads the list of this archive file from now on; an empty path or a file that cannot be
    // read gives an empty list.
    void setArchive(const std::filesystem::path& archive);
    // Reads the list again (after the archive changed).
    void refresh();
    // The whole list, without the search (the archive view is entered anew).
    void showAll();
    // Highlights the row of the record the window shows. A record outside the search (reached
    // with the navigator) clears the search, so its row can be highlighted.
    void followRecord(std::int32_t id);
    // The search matches nothing and the window shows no record until another is chosen.
    bool showsNoRecord() const { return noMatchFor_.has_value(); }

    QLineEdit* ArchiveSearch;
    QTableView* ArchiveList;
    QLabel* ListError; // why the list cannot be read, hidden while it can

signals:
    // The user highlighted the row of this record, or a search found it first.
    void recordChosen(std::int32_t id);
    // The search text matches no record.
    void nothingFound(const QString& search);
    // The search changes the record shown: what is typed into the one shown must be kept first.
    void leavingRecord();

private:
    void searchChanged();
    // Highlights the row of shownId_ without taking it for a choice of the user.
    void highlightShown();

    std::unique_ptr<csf::ArchiveList> list_;
    ArchiveListModel* model_;
    std::int32_t shownId_ = 0; // the record the window shows
    // The record shown when the search found nothing; shown as no record while it stays current.
    std::optional<std::int32_t> noMatchFor_;
    bool highlighting_ = false;
    bool choosing_ = false; // the user is choosing a row of the list
};
