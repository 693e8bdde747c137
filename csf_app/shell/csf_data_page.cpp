// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/csf_data_page.h"

#include "csf_app/shell/archive_browser.h"
#include "csf_app/shell/number_box.h"
#include "csf_app/shell/optional_date_edit.h"
#include "csf_app/shell/record_navigator.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct GridRow {
    csf::Analyte analyte;
    const char* caption;
    const char* prefix;
    csf::BoxRange quotient;
};
constexpr GridRow kImmunoRows[] = {
    {csf::Analyte::Alb, "Albumin", "Alb", csf::kQuotientBox},
    {csf::Analyte::IgG, "IgG", "IgG", csf::kQuotientBox},
    {csf::Analyte::IgA, "IgA", "IgA", csf::kQuotientBox},
    {csf::Analyte::IgM, "IgM", "IgM", csf::kQuotientBox},
};
constexpr GridRow kVexaRows[] = {{csf::Analyte::VEXA, "VEX-A", "VEXA", csf::kVexaQuotientBox}};

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* unit(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

} // namespace

CsfDataPage::CsfDataPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabDaten"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("WerteBox"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* values = new QWidget(scroll);
    auto* column = new QVBoxLayout(values);
    column->setSpacing(12);
    // The archive's search and list stand above the form and come first in the Tab order, so they
    // are made first.
    column->addWidget(ArchiveListPanel = new ArchiveBrowser(values));

    auto addGrid = [&](const QStringList& heads, const QStringList& units, const auto& rows) {
        auto* box = new QGroupBox(values);
        auto* grid = new QGridLayout(box);
        grid->setHorizontalSpacing(8);
        grid->setColumnMinimumWidth(0, 72);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
        grid->setColumnStretch(3, 1);
        for (int c = 0; c < heads.size(); ++c)
            grid->addWidget(heading(heads[c], box), 0, c + 1);
        for (int c = 0; c < units.size(); ++c)
            grid->addWidget(unit(units[c], box), 1, c + 1);
        int r = 2;
        for (const GridRow& row : rows) {
            auto* caption = new QLabel(QString::fromLatin1(row.caption), box);
            QFont f = caption->font();
            f.setBold(true);
            caption->setFont(f);
            grid->addWidget(caption, r, 0);
            const QString prefix = QString::fromLatin1(row.prefix);
            const QString name = QString::fromLatin1(row.caption);
            const struct {
                BoxPart part;
                const char* suffix;
                const char* caption;
                const csf::BoxRange& range;
            } parts[] = {{BoxPart::CSF, "_C", " CSF", csf::kConcentrationBox},
                         {BoxPart::Serum, "_S", " serum", csf::kConcentrationBox},
                         {BoxPart::Quotient, "_Q", " quotient", row.quotient}};
            for (int c = 0; c < 3; ++c) {
                auto* b = new NumberBox(prefix + parts[c].suffix, name + parts[c].caption, parts[c].range,
                                        false, this);
                // The reader hears the column's unit with the box's name; the quotients are shown ×10³,
                // so their values are in units of 10⁻³.
                b->setAccessibleName(
                    b->accessibleName() + QStringLiteral(", ") +
                    (parts[c].part == BoxPart::Quotient ? QStringLiteral("× 10⁻³") : units[c]));
                analyteBoxes_[{row.analyte, parts[c].part}] = b;
                grid->addWidget(b, r, c + 1);
            }
            ++r;
        }
        column->addWidget(box);
    };
    addGrid({"CSF", "Serum", "Q CSF/S"}, {"mg/l", "g/l", "*10\u00B3"}, kImmunoRows);
    addGrid({}, {"mg/l", "mg/l", "*10\u00B3"}, kVexaRows);

    auto* more = new QGroupBox(values);
    auto* form = new QGridLayout(more);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(4, 1);
    struct Further {
        FurtherBox box;
        const char* caption;
        const char* name;
        const char* longCaption;
        csf::BoxRange range;
        bool integer;
        const char* unit;
        const char* spokenUnit; // the unit in words, for the accessible name
        int row, column;
    };
    static const Further further[] = {
        {FurtherBox::Alter, "Age:", "Alter", "Age", csf::kAgeBox, true, "", "years", 0, 0},
        {FurtherBox::ZellZahl, "Cell C", "ZellZahl", "Cell count", csf::kCountBox, true, "/ul", "per µl", 0,
         3},
        {FurtherBox::TotalProtein, "TP", "TotalProtein", "Total protein", csf::kCountBox, true, "mg/l",
         "mg/l", 1, 0},
        {FurtherBox::Lactat, "Lac", "Lactat", "Lactate", csf::kLactatBox, false, "mmol/l", "mmol/l", 1, 3},
        {FurtherBox::Erythrocytes, "Ery C", "ErythrocyteCount", "Erythrocyte count", csf::kErythrocyteBox,
         true, "/ul", "per µl", 2, 3},
    };
    for (const Further& f : further) {
        form->addWidget(new QLabel(QString::fromUtf8(f.caption), more), f.row, f.column);
        auto* b = new NumberBox(QString::fromLatin1(f.name), QString::fromLatin1(f.longCaption), f.range,
                                f.integer, this);
        // The reader hears the unit with the box's name.
        b->setAccessibleName(b->accessibleName() + QStringLiteral(", ") + QString::fromUtf8(f.spokenUnit));
        furtherBoxes_[f.box] = b;
        form->addWidget(b, f.row, f.column + 1);
        form->addWidget(unit(QString::fromUtf8(f.unit), more), f.row, f.column + 2);
    }
    auto* lp = new QLabel(QStringLiteral("LP"), more);
    lp->setObjectName(QStringLiteral("LblPunctureSite"));
    QFont lpFont = lp->font();
    lpFont.setBold(true);
    lp->setFont(lpFont);
    form->addWidget(lp, 2, 0);
    form->addWidget(new QLabel(QStringLiteral("ID:"), more), 3, 0);
    PName = new QLineEdit(more);
    PName->setObjectName(QStringLiteral("PName"));
    PName->setMaxLength(50);
    form->addWidget(PName, 3, 1, 1, 5);
    form->addWidget(new QLabel(QStringLiteral("Rec. No."), more), 4, 0);
    LblID = new QLabel(more);
    LblID->setObjectName(QStringLiteral("LblID"));
    LblID->setTextFormat(Qt::PlainText);
    form->addWidget(LblID, 4, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Born:"), more), 5, 0);
    form->addWidget(Geburtsdatum = new OptionalDateEdit(more), 5, 1, 1, 2);
    Geburtsdatum->setObjectName(QStringLiteral("Geburtsdatum"));
    Geburtsdatum->setAccessibleName(QStringLiteral("Born"));
    form->addWidget(new QLabel(QStringLiteral("Sampled:"), more), 5, 3);
    form->addWidget(SampleDate = new OptionalDateEdit(more), 5, 4, 1, 2);
    SampleDate->setObjectName(QStringLiteral("SampleDate"));
    SampleDate->setAccessibleName(QStringLiteral("Sampled"));
    form->addWidget(LblSamplingAge = new QLabel(more), 6, 1, 1, 5);
    LblSamplingAge->setObjectName(QStringLiteral("LblSamplingAge"));
    LblSamplingAge->setWordWrap(true);
    column->addWidget(more);
    column->addStretch(1);
    scroll->setWidget(values);
    outer->addWidget(scroll, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 4);
    MainNavigator = new RecordNavigator(this);
    ArchiveBtn = new QPushButton(QStringLiteral("Save to Archive"), this);
    ArchiveBtn->setObjectName(QStringLiteral("ArchiveBtn"));
    bottom->addWidget(MainNavigator);
    NewPatientBtn = new QPushButton(QStringLiteral("New patient"), this);
    NewPatientBtn->setObjectName(QStringLiteral("NewPatientBtn"));
    NewPatientBtn->setToolTip(QStringLiteral("Empty the work record for the next patient (Ctrl+N)"));
    bottom->addStretch(1);
    bottom->addWidget(NewPatientBtn);
    bottom->addWidget(ArchiveBtn);
    outer->addLayout(bottom);
}
