// SPDX-License-Identifier: GPL-3.0-or-later
// Opens one of the windows for a person to look at (not a test): accessibility_look spinora3|vexa
// [dark]. "dark" runs it in the Fusion style with the dark palette of the accessibility walk.
#include "tests/accessibility/walk_checks.h"

#include <QApplication>
#include <QStyleFactory>

int lookSpinora3();
int lookVexa();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.contains(QStringLiteral("dark"))) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }
    return args.contains(QStringLiteral("vexa")) ? lookVexa() : lookSpinora3();
}
