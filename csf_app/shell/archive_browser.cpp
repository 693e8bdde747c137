// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/archive_browser.h"

#include "csf_app/archive/archive_error.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using Column = csf::ArchiveListColumn;

struct ColumnDef {
    Column column;
    const char* head;
};
constexpr ColumnDef kColumns[] = {
    {Column::RecordNumber, "Rec. No."}, {Column::Name, "Name"},
    {Column::SamplingDate, "Sampled"},  {Column::AlbQ, "QAlb"},
    {Column::AboveAgeLimit, "> limit"}, {Column::IndexRaised, "AI"},
};

QString cellText(const csf::ArchiveListRow& row, Column column) {
    switch (column) {
    case Column::RecordNumber:
        return row.recordNumber ? QString::number(*row.recordNumber) : QString();
    case Column::Name:
        return QString::fromStdString(row.name);
    case Column::SamplingDate:
        if (!row.samplingDate)
            return {};
        return QLocale().toString(QDate(int(row.samplingDate->year()), unsigned(row.samplingDate->month()),
                                        unsigned(row.samplingDate->day())),
                                  QLocale::ShortFormat);
    case Column::AlbQ:
        return row.albQ ? QLocale().toString(*row.albQ, 'f', 1) : QString();
    case Column::AboveAgeLimit:
        return row.aboveAgeLimit ? QStringLiteral("above") : QString();
    case Column::IndexRaised:
        return row.indexRaised ? QStringLiteral("raised") : QString();
    }
    return {};
}

} // namespace

void ArchiveListModel::reload(const csf::ArchiveList* list, const QString& search) {
    csf::ArchiveListQuery query = query_;
    query.search = search.toStdString();
    std::vector<csf::ArchiveListRow> rows = list ? list->rows(query) : std::vector<csf::ArchiveListRow>{};
    beginResetModel();
    list_ = list;
    query_ = std::move(query);
    rows_ = std::move(rows);
    endResetModel();
}

int ArchiveListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ArchiveListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(std::size(kColumns));
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cellText(rows_.at(index.row()), kColumns[index.column()].column);
}

QVariant ArchiveListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return QString::fromLatin1(kColumns[section].head);
}

void ArchiveListModel::sort(int column, Qt::SortOrder order) {
    query_.sortBy = kColumns[column].column;
    query_.descending = order == Qt::DescendingOrder;
    reload(list_, QString::fromStdString(query_.search));
}

ArchiveBrowser::ArchiveBrowser(QWidget* parent) : QWidget(parent), model_(new ArchiveListModel(this)) {
    setObjectName(QStringLiteral("ArchiveBrowser"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ArchiveSearch = new QLineEdit(this);
    ArchiveSearch->setObjectName(QStringLiteral("ArchiveSearch"));
    ArchiveSearch->setPlaceholderText(QStringLiteral("Search name, ID or record number"));
    ArchiveSearch->setClearButtonEnabled(true);
    ArchiveList = new QTableView(this);
    ArchiveList->setObjectName(QStringLiteral("ArchiveList"));
    ArchiveList->setModel(model_);
    ArchiveList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ArchiveList->setSelectionMode(QAbstractItemView::SingleSelection);
    ArchiveList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ArchiveList->verticalHeader()->hide();
    ArchiveList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ArchiveList->horizontalHeader()->setDefaultSectionSize(72);
    ArchiveList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ArchiveList->setSortingEnabled(true);
    ArchiveList->sortByColumn(0, Qt::AscendingOrder);
    ArchiveList->setMinimumHeight(160);
    ListError = new QLabel(this);
    ListError->setObjectName(QStringLiteral("ListError"));
    ListError->setWordWrap(true);
    ListError->hide();
    column->addWidget(ArchiveSearch);
    column->addWidget(ArchiveList);
    column->addWidget(ListError);
    connect(ArchiveSearch, &QLineEdit::textChanged, this, &ArchiveBrowser::searchChanged);
    connect(ArchiveList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (highlighting_ || !current.isValid())
                    return;
                shownId_ = model_->idAt(current.row());
                noMatchFor_.reset();
                // The view selects the row itself once the click or key is handled; moving the
                // selection or scrolling meanwhile would select another row.
                const QScopedValueRollback choosing(choosing_, true);
                emit recordChosen(shownId_);
            });
    // A new order (a click on a column head) keeps the shown record's row highlighted.
    connect(model_, &QAbstractItemModel::modelReset, this, &ArchiveBrowser::highlightShown);
}

ArchiveBrowser::~ArchiveBrowser() = default;

void ArchiveBrowser::setArchive(const std::filesystem::path& archive) {
    list_.reset();
    if (!archive.empty()) {
        try {
            list_ = std::make_unique<csf::ArchiveList>(archive);
        } catch (const csf::ArchiveError& e) {
            ListError->setText(QString::fromStdString(e.what()));
            ListError->show();
            return;
        }
    }
    refresh();
}

void ArchiveBrowser::refresh() {
    try {
        model_->reload(list_.get(), ArchiveSearch->text());
        ListError->hide();
        // The search matches records now: the shown record is again one of the list's.
        if (model_->rowCount() > 0)
            noMatchFor_.reset();
    } catch (const csf::ArchiveError& e) {
        ListError->setText(QString::fromStdString(e.what()));
        ListError->show();
    }
}

void ArchiveBrowser::searchChanged() {
    emit leavingRecord();
    refresh();
    if (model_->rowCount() > 0) {
        // The first hit is shown, as if its row had been clicked.
        const bool alreadyFirst =
            ArchiveList->currentIndex().isValid() && ArchiveList->currentIndex().row() == 0;
        ArchiveList->setCurrentIndex(model_->index(0, 0));
        ArchiveList->scrollTo(ArchiveList->currentIndex());
        if (alreadyFirst) {
            noMatchFor_.reset();
            emit recordChosen(shownId_);
        }
        return;
    }
    noMatchFor_ = shownId_;
    emit nothingFound(ArchiveSearch->text());
}

void ArchiveBrowser::showAll() {
    noMatchFor_.reset();
    const QSignalBlocker quiet(ArchiveSearch);
    ArchiveSearch->clear();
    refresh();
}

void ArchiveBrowser::followRecord(std::int32_t id) {
    if (noMatchFor_ && *noMatchFor_ == id)
        return;
    noMatchFor_.reset();
    shownId_ = id;
    highlightShown();
    if (ArchiveList->currentIndex().isValid() || ArchiveSearch->text().isEmpty())
        return;
    // The record lies outside the search: the whole list shows it.
    const QSignalBlocker quiet(ArchiveSearch);
    ArchiveSearch->clear();
    refresh();
}

void ArchiveBrowser::highlightShown() {
    if (choosing_)
        return;
    int row = 0;
    while (row < model_->rowCount() && model_->idAt(row) != shownId_)
        ++row;
    QItemSelectionModel* selection = ArchiveList->selectionModel();
    const QModelIndex current = ArchiveList->currentIndex();
    if (row < model_->rowCount() && current.isValid() && current.row() == row &&
        selection->isRowSelected(row))
        return;
    highlighting_ = true;
    if (row < model_->rowCount()) {
        selection->setCurrentIndex(model_->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ArchiveList->scrollTo(model_->index(row, 0));
    } else {
        selection->clear();
    }
    highlighting_ = false;
}
