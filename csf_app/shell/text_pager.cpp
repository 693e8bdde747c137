// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/text_pager.h"

#include "csf_app/shell/text_view.h"

#include <QVBoxLayout>

TextPager::TextPager(const QString& objectName, QWidget* parent) : QStackedWidget(parent) {
    setObjectName(objectName);
}

TextView* TextPager::addTextPage(const QString& pageName, const QString& viewName) {
    auto* page = new QWidget(this);
    page->setObjectName(pageName);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new TextView(viewName, page);
    layout->addWidget(view);
    addWidget(page);
    return view;
}

void TextPager::addEmptyPage(const QString& pageName) {
    auto* page = new QWidget(this);
    page->setObjectName(pageName);
    addWidget(page);
}

void TextPager::showPageOf(TextView* view) {
    setCurrentWidget(view->parentWidget());
}
