// The pages of the quotient-diagram introduction and of the diseases: one page each, with a
// commentary tab and a picture tab; the pager shows no tabs of its own.
#pragma once

#include <QStackedWidget>

class QTabWidget;
class SvgView;
class TextView;

class SorelgramPages : public QStackedWidget {
    Q_OBJECT
public:
    struct PageSpec {
        QString page;        // page name, e.g. "PageADL"
        QString textView;    // e.g. "RE_ADL"
        QString picture;     // e.g. "ADL_Image"
        QString pictureTab;  // caption of the picture tab
    };
    explicit SorelgramPages(QWidget* parent = nullptr);

    void addPage(const PageSpec& def);
    QWidget* page(const QString& pageName) const;
    // The two-tab control of a page: "TC" + the page name without "Page".
    QTabWidget* tabs(const QString& pageName) const;
    TextView* view(const QString& viewName) const;
    SvgView* picture(const QString& pictureName) const;
};
