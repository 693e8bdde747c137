// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/antibody_page.h"

#include "csf_app/shell/number_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel* bold(const QString& text, QWidget* parent, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

// A class check box shows its state only: it takes no focus and no clicks.
QCheckBox* classBox(const QString& name, QWidget* parent) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    c->setFocusPolicy(Qt::NoFocus);
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    return c;
}

struct HeaderBox {
    ClassValueBox box;
    const char* caption;
    const char* name;
};
constexpr HeaderBox kHeader[] = {
    {ClassValueBox::QAlb_2, "QAlb", "QAlb_2"},       {ClassValueBox::QIgG_2, "QIgG", "QIgG_2"},
    {ClassValueBox::QIgM_2, "QIgM", "QIgM_2"},       {ClassValueBox::QLim_G, "QLim (IgG)", "QLim_G"},
    {ClassValueBox::QLim_M, "Qlim (IgM)", "QLim_M"},
};

} // namespace

AntibodyPage::AntibodyPage(const std::vector<RowSpec>& rows, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabAntibodyIndex"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);

    auto* head = new QGroupBox(content);
    auto* headLayout = new QGridLayout(head);
    headLayout->addWidget(bold(QStringLiteral("Cerebrospinal Fluid - Antibodies"), head, Qt::AlignHCenter), 0,
                          0, 1, 5);
    headLayout->addWidget(new QLabel(QStringLiteral("Calculation of the Antibody-Index, AI"), head), 1, 0, 1,
                          5, Qt::AlignHCenter);
    for (int i = 0; i < int(std::size(kHeader)); ++i) {
        const int r = 2 + i % 3;
        const int c = i < 3 ? 0 : 2;
        headLayout->addWidget(new QLabel(QString::fromLatin1(kHeader[i].caption), head), r, c);
        auto* b = new NumberBox(QString::fromLatin1(kHeader[i].name), QString::fromLatin1(kHeader[i].caption),
                                csf::kClassValueBox, false, head);
        header_[kHeader[i].box] = b;
        headLayout->addWidget(b, r, c + 1);
    }
    auto* unitLabel = new QLabel(QStringLiteral("x10<sup>-3</sup>"), head);
    unitLabel->setObjectName(QStringLiteral("LblUnitAI"));
    unitLabel->setTextFormat(Qt::RichText);
    headLayout->addWidget(unitLabel, 4, 3, Qt::AlignRight);
    headLayout->setColumnStretch(1, 1);
    headLayout->setColumnStretch(3, 1);
    column->addWidget(head);

    Panel_AI = new QGroupBox(content);
    Panel_AI->setObjectName(QStringLiteral("Panel_AI"));
    // The panel is disabled outside the work view; its values stay readable.
    QPalette readable = Panel_AI->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        readable.setColor(QPalette::Disabled, role, QColor(0x50, 0x50, 0x50));
    Panel_AI->setPalette(readable);
    auto* grid = new QGridLayout(Panel_AI);
    grid->setVerticalSpacing(3);
    const char* heads[] = {"Qspec", "AI", "n", "b", "p"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(bold(QString::fromLatin1(heads[c]), Panel_AI, Qt::AlignHCenter), 0, c + 1);
    int r = 1;
    for (const RowSpec& entry : rows) {
        grid->addWidget(bold(entry.caption, Panel_AI), r, 0);
        Row row{};
        row.qspec = new NumberBox(entry.controlPrefix + "_Q", entry.caption + " Qspec", csf::kQSpecBox, false,
                                  Panel_AI);
        row.ai =
            new NumberBox(entry.controlPrefix + "_AI", entry.caption + " AI", csf::kAiBox, false, Panel_AI);
        row.ai->setBrowsing(true); // the index is formed, never typed
        row.ai->setFocusPolicy(Qt::NoFocus);
        row.n = classBox(entry.controlPrefix + "_n", Panel_AI);
        row.b = classBox(entry.controlPrefix + "_b", Panel_AI);
        row.p = classBox(entry.controlPrefix + "_p", Panel_AI);
        grid->addWidget(row.qspec, r, 1);
        grid->addWidget(row.ai, r, 2);
        grid->addWidget(row.n, r, 3, Qt::AlignHCenter);
        grid->addWidget(row.b, r, 4, Qt::AlignHCenter);
        grid->addWidget(row.p, r, 5, Qt::AlignHCenter);
        rows_.push_back(row);
        ++r;
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    column->addWidget(Panel_AI);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}
