// SPDX-License-Identifier: GPL-3.0-or-later
// The list of archive records with its search field, shown in the archive view: the search
// narrows the list as the user types, a click on a column head sorts by it, and a double click
// or Enter on a row opens that record. The rows come from csf::ArchiveList.
#pragma once

#include "csf_app/archive/archive_list.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <filesystem>
#include <memory>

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

    QLineEdit* ArchiveSearch;
    QTableView* ArchiveList;
    QLabel* ListError; // why the list cannot be read, hidden while it can

signals:
    void recordChosen(std::int32_t id);

private:
    std::unique_ptr<csf::ArchiveList> list_;
    ArchiveListModel* model_;
};
