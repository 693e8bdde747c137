// SPDX-License-Identifier: GPL-3.0-or-later
// The page "Statistics": the per-group table (sortable, copied as tab-separated text), the positive
// and negative groups ticked in two lists, the marker and its cut-off, the accuracy figures and the ROC
// curve with its confidence level, the band of the sensitivity and the size of a saved picture (millimetres
// and dots per inch). Everything comes from the cohort table through the statistics library; the page
// recomputes when the table changes and it is shown.
#pragma once

#include "cohort_stats/core/excel_mem_table.h"
#include "cohort_stats/statistics/cohort_statistics.h"
#include "cohort_stats/ui/vexa_user_dialogs.h"

#include <QTimer>

#include <QWidget>
#include <optional>

class CohortModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QListWidget;
class QLabel;
class QTableWidget;
class RocView;
class TypedNumberSpinBox;

class StatisticsPage : public QWidget {
    Q_OBJECT
public:
    StatisticsPage(const cohort::ExcelMemTable& table, CohortModel& model, VexaUserDialogs& dialogs,
                   QWidget* parent = nullptr);

    const cohort_stats::CohortStatistics& statistics() const { return statistics_; }
    // Reads the table again and recomputes (done by itself when the table changed and the page shows).
    void refresh();
    // The per-group table as shown (in its sort order), tab-separated, numbers at full precision.
    QString tableText() const;
    // "Save Statistics…" and "Save ROC Picture…": ask for a name and write.
    void saveStatistics();
    void saveRocPicture();

protected:
    void showEvent(QShowEvent* event) override;

signals:
    // A file was written: the confirmation for the status bar.
    void reported(const QString& text);

private:
    void tableChanged();
    void fillGroupLists();
    void groupTicked(QListWidget* list, QListWidget* other, int row);
    void markerChanged();
    void recompute();
    // The ROC picture's description for screen readers, from the figures it shows.
    void describeRoc();
    void showGroupTable();
    void showAccuracy();
    void copyTable();
    std::optional<QString> completedName(const VexaUserDialogs::SaveChoice& choice, const QString& extension);

    const cohort::ExcelMemTable& table_;
    VexaUserDialogs& dialogs_;
    cohort_stats::StatisticsRows rows_;
    cohort_stats::CohortStatistics statistics_;
    cohort_stats::StatisticsOptions options_;
    bool stale_ = true;
    QTimer refreshTimer_;

    QTableWidget* groups_ = nullptr;
    QLabel* spellings_ = nullptr; // names the groups that other spellings merged into
    QListWidget* positive_ = nullptr;
    QListWidget* negative_ = nullptr;
    QComboBox* marker_ = nullptr;
    TypedNumberSpinBox* cutoff_ = nullptr;
    QLabel* cutoffNote_ = nullptr; // why a typed cut-off was not taken
    QComboBox* level_ = nullptr;
    QCheckBox* band_ = nullptr;
    QSpinBox* pictureWidth_ = nullptr;
    QSpinBox* pictureHeight_ = nullptr;
    QComboBox* pictureDpi_ = nullptr;
    QTableWidget* figures_ = nullptr;
    RocView* roc_ = nullptr;
};
