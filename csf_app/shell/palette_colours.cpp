// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/palette_colours.h"

#include "csf_app/shell/number_box.h"
#include "desktop_access/colour_contrast.h"

#include <QApplication>

namespace {

a11y::Rgb rgb(const QColor& c) {
    return {c.red(), c.green(), c.blue()};
}

} // namespace

void markAlbumin(NumberBox& box, bool aboveLimit) {
    // The box's own text colour may be the mark itself: the plain colour comes from around it.
    const QPalette& pal = box.palette();
    const QWidget* around = box.parentWidget();
    const QColor text = (around ? around->palette() : QApplication::palette()).color(QPalette::Text);
    QColor colour = text;
    if (aboveLimit) {
        const a11y::Rgb red = a11y::readableTowards({0xFF, 0, 0}, rgb(text), rgb(pal.color(QPalette::Base)),
                                                    a11y::kTextContrast);
        colour = QColor(red.red, red.green, red.blue);
    }
    box.setTextColour(colour);
    QFont font = box.font();
    font.setBold(aboveLimit);
    box.setFont(font);
}
