// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/sorelgram_pages.h"

#include "csf_app/shell/svg_view.h"
#include "csf_app/shell/text_view.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString tabsName(const QString& pageName) {
    return QStringLiteral("TC") + pageName.mid(4);
}
} // namespace

SorelgramPages::SorelgramPages(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("PageControlSorelgram"));
}

void SorelgramPages::addPage(csf::SorelgramPage key, const PageSpec& def) {
    auto* page = new QWidget(this);
    page->setObjectName(def.page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(tabsName(def.page));
    tabs->setDocumentMode(true);
    auto* text = new TextView(def.textView, tabs);
    auto* picture = new SvgView(def.picture, tabs);
    tabs->addTab(text, QStringLiteral("interpretation/Comment"));
    tabs->addTab(picture, def.pictureTab);
    // The tab bar takes the focus, not the frame around the pages: the frame would be an unnamed stop.
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->setAccessibleName(def.pictureTab + QStringLiteral(" and its commentary"));
    // The picture is reached by Tab, and the reader says its name and the values it shows.
    picture->setAccessibleName(def.pictureTab);
    picture->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(tabs);
    addWidget(page);
    pages_[key] = {page, tabs, text, picture};
}
