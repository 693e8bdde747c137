// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/info_page.h"

#include "cohort_stats/ui/symbol_icons.h"
#include "desktop_access/colour_contrast.h"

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

// Maroon where it reads against the page, moved towards the text colour where it does not (dark themes).
void colourNote(QLabel* note) {
    QPalette pal = note->palette();
    const QColor text = pal.color(QPalette::WindowText);
    const QColor page = pal.color(QPalette::Window);
    const a11y::Rgb maroon =
        a11y::readableTowards({0x80, 0, 0}, {text.red(), text.green(), text.blue()},
                              {page.red(), page.green(), page.blue()}, a11y::kTextContrast);
    pal.setColor(QPalette::WindowText, QColor(maroon.red, maroon.green, maroon.blue));
    note->setPalette(pal);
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
    note->setObjectName("LoadNote");
    colourNote(note);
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
    logo->setAccessibleName(QStringLiteral("VEXA logo"));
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
