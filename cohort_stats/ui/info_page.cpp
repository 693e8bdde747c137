#include "info_page.h"

#include "symbol_icons.h"

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kLogoSize = 128;

QLabel* textLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

InfoPage::InfoPage(QWidget* parent) : QWidget(parent) {
    setObjectName("InfoSheet");
    setAutoFillBackground(true);

    auto* title = textLabel(
        QStringLiteral("VEXA in Cerebrospinal Fluid. \n        VEX-A- Statistics and graphic program. "),
        this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    title->setFont(titleFont);
    title->setWordWrap(false);

    auto* version = textLabel(QStringLiteral("Version 1.02"), this);

    auto* note = textLabel(QStringLiteral("\nData are loaded from Excel tables with defined column headings\n"
                                          "(s. Opening example or help function) and by manual insertion "),
                           this);
    note->setStyleSheet(QStringLiteral("color: maroon;"));
    QFont noteFont = note->font();
    noteFont.setPointSizeF(noteFont.pointSizeF() * 1.2);
    note->setFont(noteFont);

    auto* disclaimer = textLabel(
        QStringLiteral(
            "Diese Programm ist nicht für diagnostische Zwecke geeignet. Es ist ausschliesslich für "
            "statistische Auswertungen.\nThis program is only for statistic. It is not for medical "
            "Diagnostic.  "),
        this);
    disclaimer->setWordWrap(false);

    auto* logo = new QLabel(this);
    logo->setObjectName("Logo");
    logo->setPixmap(programIcon(kLogoSize));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(version, 1, 0, 1, 2);
    layout->addWidget(note, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->addWidget(disclaimer, 4, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(logo, 4, 1, Qt::AlignRight | Qt::AlignBottom);
    layout->setColumnStretch(0, 1);
}
