#include "sorelgram_pages.h"

#include "svg_view.h"
#include "text_view.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString tabsName(const QString& pageName) {
    return QStringLiteral("TC") + pageName.mid(4);
}
}  // namespace

SorelgramPages::SorelgramPages(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("PageControlSorelgram"));
}

void SorelgramPages::addPage(const PageSpec& def) {
    auto* page = new QWidget(this);
    page->setObjectName(def.page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(tabsName(def.page));
    tabs->setDocumentMode(true);
    tabs->addTab(new TextView(def.textView, tabs), QStringLiteral("interpretation/Comment"));
    tabs->addTab(new SvgView(def.picture, tabs), def.pictureTab);
    layout->addWidget(tabs);
    addWidget(page);
}

QWidget* SorelgramPages::page(const QString& pageName) const {
    for (int i = 0; i < count(); ++i)
        if (widget(i)->objectName() == pageName)
            return widget(i);
    return nullptr;
}

QTabWidget* SorelgramPages::tabs(const QString& pageName) const {
    return findChild<QTabWidget*>(tabsName(pageName));
}

TextView* SorelgramPages::view(const QString& viewName) const {
    return findChild<TextView*>(viewName);
}

SvgView* SorelgramPages::picture(const QString& pictureName) const {
    return findChild<SvgView*>(pictureName);
}
