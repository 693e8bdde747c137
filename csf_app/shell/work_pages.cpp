// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/work_pages.h"

#include "csf_app/shell/csf_data_page.h"
#include "csf_app/shell/svg_view.h"
#include "csf_app/shell/text_pager.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// A diagram page: an optional title, a line naming the record and the diagram below.
QWidget* diagramPage(const QString& name, const QString& title, QLabel* recordLine, SvgView* view,
                     QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!title.isEmpty()) {
        auto* bar = new QLabel(title, page);
        bar->setAlignment(Qt::AlignCenter);
        bar->setMargin(6);
        QFont f = bar->font();
        f.setBold(true);
        bar->setFont(f);
        layout->addWidget(bar);
    }
    recordLine->setParent(page);
    recordLine->setTextFormat(Qt::PlainText);
    recordLine->setAlignment(Qt::AlignCenter);
    recordLine->setMargin(2);
    layout->addWidget(recordLine);
    view->setParent(page);
    layout->addWidget(view, 1);
    return page;
}
} // namespace

WorkPages::WorkPages(const std::vector<AntibodyPage::RowSpec>& antibodyRows, QWidget* parent)
    : QTabWidget(parent) {
    setObjectName(QStringLiteral("TabControlWork"));
    setTabPosition(QTabWidget::South);
    setDocumentMode(true);
    tabBar()->setExpanding(true);
    tabBar()->setUsesScrollButtons(false);
    tabBar()->setElideMode(Qt::ElideNone);
    // Styled on the tab bar alone: a style sheet on the pages would override the palettes of
    // every box below it.
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 32px; padding: 0 4px; }"));

    TabDaten = new CsfDataPage(this);
    CSFImage = new SvgView(QStringLiteral("CSFImage"), this);
    CSFImage->setParent(nullptr);
    IgXRecordLine = new QLabel;
    IgXRecordLine->setObjectName(QStringLiteral("IgXRecordLine"));
    TabGraphic = diagramPage(QStringLiteral("TabGraphic"), QStringLiteral("IgG,IgA,IgM Sorelgram"),
                             IgXRecordLine, CSFImage, this);
    VeXAImage = new SvgView(QStringLiteral("VeXAImage"), nullptr);
    VexaRecordLine = new QLabel;
    VexaRecordLine->setObjectName(QStringLiteral("VexaRecordLine"));
    TabVEXA = diagramPage(QStringLiteral("TabVEXA"), QString(), VexaRecordLine, VeXAImage, this);
    TabAntibodyIndex = new AntibodyPage(antibodyRows, this);
    TabComments = new QWidget(this);
    TabComments->setObjectName(QStringLiteral("TabComments"));
    auto* commentsLayout = new QVBoxLayout(TabComments);
    commentsLayout->setContentsMargins(0, 0, 0, 0);
    PC_Comments = new TextPager(QStringLiteral("PC_Comments"), TabComments);
    commentsLayout->addWidget(PC_Comments);

    addTab(TabDaten, QStringLiteral("CSF Data"));
    addTab(TabGraphic, QStringLiteral("Ig(X) Sorelgram"));
    addTab(TabVEXA, QStringLiteral("VEXA-Sorelgram"));
    addTab(TabAntibodyIndex, QStringLiteral("Antibody Index"));
    addTab(TabComments, QStringLiteral("Comments"));
}

QWidget* WorkPages::page(csf::WorkPage which) const {
    switch (which) {
    case csf::WorkPage::TabDaten:
        return TabDaten;
    case csf::WorkPage::TabGraphic:
        return TabGraphic;
    case csf::WorkPage::TabVEXA:
        return TabVEXA;
    case csf::WorkPage::TabAntibodyIndex:
        return TabAntibodyIndex;
    case csf::WorkPage::TabComments:
        return TabComments;
    }
    return nullptr;
}

std::optional<csf::WorkPage> WorkPages::pageAt(int index) const {
    for (const csf::WorkPage which : csf::kWorkPages)
        if (widget(index) == page(which))
            return which;
    return std::nullopt;
}
