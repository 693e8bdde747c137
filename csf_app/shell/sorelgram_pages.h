// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the quotient-diagram introduction and of the diseases: one page each, with a
// commentary tab and a picture tab; the pager shows no tabs of its own.
#pragma once

#include "csf_app/pages/csf_pages.h"

#include <QStackedWidget>
#include <map>

class QTabWidget;
class SvgView;
class TextView;

class SorelgramPages : public QStackedWidget {
    Q_OBJECT
public:
    struct PageSpec {
        QString page;       // page name, e.g. "PageADL"
        QString textView;   // e.g. "RE_ADL"
        QString picture;    // e.g. "ADL_Image"
        QString pictureTab; // caption of the picture tab
    };
    // A page and its controls.
    struct Page {
        QWidget* page;
        QTabWidget* tabs; // "TC" + the page name without "Page"
        TextView* text;
        SvgView* picture;
    };
    explicit SorelgramPages(QWidget* parent = nullptr);

    void addPage(csf::SorelgramPage key, const PageSpec& def);
    const Page& page(csf::SorelgramPage key) const { return pages_.at(key); }

private:
    std::map<csf::SorelgramPage, Page> pages_;
};
