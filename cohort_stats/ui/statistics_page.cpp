// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/statistics_page.h"

#include "cohort_stats/graphic/roc_painter.h"
#include "cohort_stats/statistics/roc_description.h"
#include "cohort_stats/statistics/statistics_table.h"
#include "cohort_stats/statistics/statistics_workbook.h"
#include "cohort_stats/ui/cohort_model.h"
#include "cohort_stats/ui/main_form.h"
#include "cohort_stats/ui/typed_number_spin_box.h"
#include "cohort_stats/ui/vexa_user_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

// The ROC curve of the page, painted afresh from the statistics at every size.
class RocView : public QWidget {
public:
    RocView(const cohort_stats::CohortStatistics& statistics, const QCheckBox& band, QWidget* parent)
        : QWidget(parent), statistics_(statistics), band_(band) {
        setObjectName("RocView");
        setMinimumSize(240, 240);
        setAccessibleName(tr("ROC curve"));
        setFocusPolicy(Qt::TabFocus); // reached by Tab, the reader says its figures
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        cohort::paintRoc(painter, QRectF(rect()), statistics_, band_.isChecked());
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }

private:
    const cohort_stats::CohortStatistics& statistics_;
    const QCheckBox& band_;
};

namespace {

constexpr int kNumberRole = Qt::UserRole;

std::filesystem::path localPath(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// A cell that sorts by its number (cells without one after those with one), else by its text.
class FigureItem : public QTableWidgetItem {
public:
    explicit FigureItem(const cohort_stats::FigureCell& cell) {
        if (cell.isNumber()) {
            setData(kNumberRole, cell.number);
            setText(shown(cell.number));
            setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else {
            setText(QString::fromStdString(cell.text));
        }
        if (!cell.note.empty()) {
            setToolTip(QString::fromStdString(cell.note));
        }
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant mine = data(kNumberRole), theirs = other.data(kNumberRole);
        if (mine.isValid() != theirs.isValid()) {
            return mine.isValid();
        }
        return mine.isValid() ? mine.toDouble() < theirs.toDouble() : text() < other.text();
    }

private:
    // Whole numbers as they are, others with four significant digits (one decimal from 1000 on).
    static QString shown(double value) {
        const QLocale locale;
        if (value == std::trunc(value) && std::abs(value) < 1e15) {
            return locale.toString(static_cast<qlonglong>(value));
        }
        return std::abs(value) >= 1000 ? locale.toString(value, 'f', 1) : locale.toString(value, 'g', 4);
    }
};

void fillTable(QTableWidget* widget, const cohort_stats::FigureTable& table) {
    widget->clear();
    widget->setColumnCount(static_cast<int>(table.headings.size()));
    widget->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headings;
    for (const std::string& heading : table.headings) {
        headings << QString::fromStdString(heading);
    }
    widget->setHorizontalHeaderLabels(headings);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            widget->setItem(static_cast<int>(r), static_cast<int>(c), new FigureItem(table.rows[r][c]));
        }
    }
}

QListWidget* groupList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setMaximumWidth(180);
    return list;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

StatisticsPage::StatisticsPage(const cohort::ExcelMemTable& table, CohortModel& model,
                               VexaUserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), table_(table), dialogs_(dialogs) {
    setObjectName("StatisticsSheet");
    groups_ = new QTableWidget(this);
    groups_->setObjectName("StatisticsTable");
    // Rows in the table's order until a heading is clicked; each click on it turns the order round.
    groups_->horizontalHeader()->setSectionsClickable(true);
    groups_->horizontalHeader()->setSortIndicatorShown(true);
    groups_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(groups_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { groups_->sortItems(column, order); });
    groups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groups_->verticalHeader()->hide();
    auto* copy = new QAction(tr("Copy"), groups_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    groups_->addAction(copy);
    connect(copy, &QAction::triggered, this, &StatisticsPage::copyTable);

    positive_ = groupList("PositiveGroups", this);
    negative_ = groupList("NegativeGroups", this);
    marker_ = new QComboBox(this);
    marker_->setObjectName("Marker");
    marker_->addItems({QStringLiteral("KAPPA_INDEX"), QStringLiteral("VEXA_IF")});
    cutoff_ = new TypedNumberSpinBox(this);
    cutoff_->setObjectName("Cutoff");
    cutoff_->setDecimals(2);
    cutoff_->setRange(0, 1000);
    cutoff_->setValue(options_.kappaCutoff);
    figures_ = new QTableWidget(this);
    figures_->setObjectName("AccuracyFigures");
    figures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figures_->verticalHeader()->hide();
    figures_->horizontalHeader()->setStretchLastSection(true);
    for (QTableWidget* table : {groups_, figures_}) {
        table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    }
    level_ = new QComboBox(this);
    level_->setObjectName("ConfidenceLevel");
    for (double level : cohort_stats::kLevels) {
        level_->addItem(QLocale().toString(std::lround(level * 100)) + QStringLiteral(" %"), level);
    }
    level_->setCurrentIndex(1);
    band_ = new QCheckBox(tr("Band of the sensitivity"), this);
    band_->setObjectName("SensitivityBand");
    const auto millimetres = [this](const char* name, const QString& accessibleName, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setAccessibleName(accessibleName);
        box->setRange(40, 300);
        box->setSuffix(QStringLiteral(" mm"));
        box->setValue(value);
        return box;
    };
    pictureWidth_ = millimetres("PictureWidth", tr("Width of the saved picture"), 85);
    pictureHeight_ = millimetres("PictureHeight", tr("Height of the saved picture"), 85);
    pictureDpi_ = new QComboBox(this);
    pictureDpi_->setObjectName("PictureDpi");
    pictureDpi_->setAccessibleName(tr("Resolution of the saved picture"));
    for (int dpi : {300, 600}) {
        pictureDpi_->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    }
    roc_ = new RocView(statistics_, *band_, this);
    describeRoc();

    auto* choices = new QWidget(this);
    auto* form = new QFormLayout(choices);
    form->addRow(tr("Positive groups"), positive_);
    form->addRow(tr("Negative groups"), negative_);
    form->addRow(tr("Marker"), marker_);
    form->addRow(tr("Cut-off"), cutoff_);
    cutoffNote_ = new QLabel(this);
    cutoffNote_->setObjectName("CutoffNote");
    cutoffNote_->setWordWrap(true);
    form->addRow(cutoffNote_);
    form->addRow(tr("Confidence level"), level_);
    form->addRow(QString(), band_);
    auto* size = new QHBoxLayout;
    size->addWidget(pictureWidth_);
    size->addWidget(new QLabel(QStringLiteral("×"), this));
    size->addWidget(pictureHeight_);
    size->addWidget(pictureDpi_);
    form->addRow(tr("Saved picture"), size);

    auto* copyButton = button("CopyTableBtn", tr("Copy Table"), this);
    auto* saveButton = button("SaveStatisticsBtn", tr("Save Statistics…"), this);
    auto* rocButton = button("SaveRocBtn", tr("Save ROC Picture…"), this);
    connect(copyButton, &QPushButton::clicked, this, &StatisticsPage::copyTable);
    connect(saveButton, &QPushButton::clicked, this, &StatisticsPage::saveStatistics);
    connect(rocButton, &QPushButton::clicked, this, &StatisticsPage::saveRocPicture);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(rocButton);
    buttons->addStretch(1);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(choices);
    lowerLayout->addWidget(figures_, 1);
    lowerLayout->addWidget(roc_, 2);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(groups_);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    split->setSizes({200, 400});
    spellings_ = new QLabel(this);
    spellings_->setObjectName("GroupSpellings");
    spellings_->setTextFormat(Qt::PlainText);
    spellings_->setWordWrap(true);
    spellings_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spellings_);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &StatisticsPage::refresh);
    connect(&model, &CohortModel::modelReset, this, &StatisticsPage::tableChanged);
    connect(&model, &CohortModel::rowsInserted, this, &StatisticsPage::tableChanged);
    connect(&model, &CohortModel::rowsRemoved, this, &StatisticsPage::tableChanged);
    connect(&model, &CohortModel::dataChanged, this, &StatisticsPage::tableChanged);
    connect(positive_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { groupTicked(positive_, negative_, positive_->row(item)); });
    connect(negative_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { groupTicked(negative_, positive_, negative_->row(item)); });
    connect(marker_, &QComboBox::currentIndexChanged, this, &StatisticsPage::markerChanged);
    connect(cutoff_, &TypedNumberSpinBox::refused, cutoffNote_, &QLabel::setText);
    connect(level_, &QComboBox::currentIndexChanged, this, [this] {
        options_.level = level_->currentData().toDouble();
        recompute();
    });
    connect(band_, &QCheckBox::toggled, roc_, qOverload<>(&QWidget::update));
    connect(cutoff_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        cutoffNote_->clear();
        (options_.marker == cohort_stats::Measure::VEXA_IF ? options_.vexaIfCutoff : options_.kappaCutoff) =
            value;
        recompute();
    });
}

void StatisticsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) {
        refresh();
    }
}

// Changes of the table are gathered and read once the events of the change are done, and only while
// the page shows.
void StatisticsPage::tableChanged() {
    stale_ = true;
    if (isVisible()) {
        refreshTimer_.start(0);
    }
}

void StatisticsPage::refresh() {
    stale_ = false;
    rows_ = cohort_stats::statisticsRows(table_);
    fillGroupLists();
    recompute();
}

// The lists hold the table's groups; a group ticked before stays ticked while the table holds it.
void StatisticsPage::fillGroupLists() {
    const QSignalBlocker blockPositive(positive_), blockNegative(negative_);
    for (auto [list, names] :
         {std::pair{positive_, &options_.positive}, std::pair{negative_, &options_.negative}}) {
        std::vector<std::string> kept;
        list->clear();
        for (std::size_t g = 0; g < rows_.groups().size(); ++g) {
            const std::string& group = rows_.groups()[g];
            auto* item = new QListWidgetItem(QString::fromStdString(group), list);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            const bool ticked = std::any_of(names->begin(), names->end(), [&](const std::string& name) {
                return rows_.findGroup(name) == g;
            });
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            if (ticked) {
                kept.push_back(group);
            }
        }
        *names = kept;
    }
}

// A group is positive or negative, never both: ticking it in one list clears it in the other.
void StatisticsPage::groupTicked(QListWidget* list, QListWidget* other, int row) {
    {
        const QSignalBlocker block(other);
        if (list->item(row)->checkState() == Qt::Checked) {
            other->item(row)->setCheckState(Qt::Unchecked);
        }
    }
    for (auto [widget, names] :
         {std::pair{positive_, &options_.positive}, std::pair{negative_, &options_.negative}}) {
        names->clear();
        for (int i = 0; i < widget->count(); ++i) {
            if (widget->item(i)->checkState() == Qt::Checked) {
                names->push_back(rows_.groups()[static_cast<std::size_t>(i)]);
            }
        }
    }
    recompute();
}

// Each marker keeps its own cut-off; the box shows the one of the marker chosen.
void StatisticsPage::markerChanged() {
    options_.marker =
        marker_->currentIndex() == 1 ? cohort_stats::Measure::VEXA_IF : cohort_stats::Measure::KAPPA_INDEX;
    const QSignalBlocker block(cutoff_);
    cutoff_->setValue(options_.markerCutoff());
    recompute();
}

void StatisticsPage::recompute() {
    try {
        statistics_ = cohort_stats::cohortStatistics(rows_, options_);
    } catch (const std::exception& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
        return;
    }
    showGroupTable();
    showAccuracy();
    describeRoc();
    roc_->update();
}

void StatisticsPage::describeRoc() {
    roc_->setAccessibleDescription(QString::fromStdString(
        cohort_stats::rocDescription(statistics_, QLocale().decimalPoint().at(0).toLatin1())));
}

// In the order of the column the person chose, if any.
void StatisticsPage::showGroupTable() {
    fillTable(groups_, cohort_stats::groupTable(statistics_));
    const QString spellings = QString::fromStdString(cohort_stats::spellingsNote(statistics_));
    spellings_->setText(spellings);
    spellings_->setVisible(!spellings.isEmpty());
    const QHeaderView* header = groups_->horizontalHeader();
    if (header->sortIndicatorSection() >= 0) {
        groups_->sortItems(header->sortIndicatorSection(), header->sortIndicatorOrder());
    }
    groups_->resizeColumnsToContents();
}

void StatisticsPage::showAccuracy() {
    fillTable(figures_, cohort_stats::accuracyTable(statistics_));
    figures_->resizeColumnToContents(0);
}

QString StatisticsPage::tableText() const {
    // Digits without group separators, so that a spreadsheet reads "1199" and not "1,199" (a decimal
    // comma in a German one).
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QStringList lines;
    QStringList headings;
    for (int c = 0; c < groups_->columnCount(); ++c) {
        headings << groups_->horizontalHeaderItem(c)->text();
    }
    lines << headings.join('\t');
    for (int r = 0; r < groups_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < groups_->columnCount(); ++c) {
            const QTableWidgetItem* item = groups_->item(r, c);
            const QVariant number = item->data(kNumberRole);
            cells << (number.isValid()
                          ? locale.toString(number.toDouble(), 'g', QLocale::FloatingPointShortest)
                          : item->text());
        }
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

void StatisticsPage::copyTable() {
    QApplication::clipboard()->setText(tableText());
}

// The name chosen, with the extension of the chosen type when it has none; nothing when the name so
// completed exists and the person does not want it overwritten (the dialog asked about the name as typed).
std::optional<QString> StatisticsPage::completedName(const VexaUserDialogs::SaveChoice& choice,
                                                     const QString& extension) {
    if (!QFileInfo(choice.fileName).suffix().isEmpty()) {
        return choice.fileName;
    }
    const QString name = choice.fileName + extension;
    if (QFileInfo::exists(name) && !dialogs_.confirm(this, TMainForm::overwriteQuestion(name))) {
        return std::nullopt;
    }
    return name;
}

void StatisticsPage::saveStatistics() {
    const auto choice = dialogs_.saveFileName(this, tr("Save Statistics"),
                                              {QStringLiteral("Excel workbook (*.xlsx)")}, {}, true);
    if (!choice) {
        return;
    }
    const auto name = completedName(*choice, QStringLiteral(".xlsx"));
    if (!name) {
        return;
    }
    try {
        cohort_stats::writeStatisticsWorkbook(statistics_, localPath(*name));
        emit reported(tr("The statistics were saved to %1").arg(*name));
    } catch (const std::exception& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
    }
}

void StatisticsPage::saveRocPicture() {
    static const QStringList filters{QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)"),
                                     QStringLiteral("PDF (*.pdf)"), QStringLiteral("TIFF (*.tif *.tiff)")};
    static const char* const suffixes[] = {".png", ".svg", ".pdf", ".tif"};
    const auto choice = dialogs_.saveFileName(this, tr("Save ROC Picture"), filters, {}, true);
    if (!choice) {
        return;
    }
    const auto name =
        completedName(*choice, QString::fromLatin1(suffixes[std::clamp(choice->filterIndex, 1, 4) - 1]));
    if (!name) {
        return;
    }
    try {
        cohort::saveRocPicture(statistics_, *name,
                               {.widthMm = static_cast<double>(pictureWidth_->value()),
                                .heightMm = static_cast<double>(pictureHeight_->value()),
                                .dotsPerInch = pictureDpi_->currentData().toInt(),
                                .sensitivityBand = band_->isChecked()});
        emit reported(tr("The ROC picture was saved to %1").arg(*name));
    } catch (const std::exception& e) {
        dialogs_.showError(this, QString::fromStdString(e.what()));
    }
}
