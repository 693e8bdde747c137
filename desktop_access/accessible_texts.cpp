// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_access/accessible_texts.h"

#include "desktop_access/colour_contrast.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace a11y {

namespace {

Rgb rgb(const QColor& c) {
    return {c.red(), c.green(), c.blue()};
}

bool hasFocusableChild(const QWidget* content) {
    for (const QWidget* w : content->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus)
            return true;
    return false;
}

void fixScrollArea(QAbstractScrollArea* area) {
    auto* scroll = qobject_cast<QScrollArea*>(area);
    if (scroll && scroll->widget() && hasFocusableChild(scroll->widget())) {
        area->setFocusPolicy(Qt::NoFocus); // Tab moves into the area; it scrolls to the control
        return;
    }
    // Item views draw their own current cell; an overlay view (frozen columns) must keep its frame.
    if (qobject_cast<QAbstractItemView*>(area) == nullptr && area->focusPolicy() != Qt::NoFocus &&
        area->frameShape() == QFrame::NoFrame)
        area->setFrameShape(QFrame::StyledPanel); // the style draws the focus on the frame
}

void fixDimLabel(QLabel* label) {
    if (label->foregroundRole() != QPalette::PlaceholderText)
        return;
    QPalette pal = label->palette();
    const QColor text = pal.color(QPalette::WindowText);
    const QColor window = pal.color(QPalette::Window);
    const Rgb dimmed = blend(rgb(text), 0.6, rgb(window));
    const Rgb readable = readableTowards(dimmed, rgb(text), rgb(window), kTextContrast);
    pal.setColor(QPalette::PlaceholderText, QColor(readable.red, readable.green, readable.blue));
    label->setPalette(pal);
}

// A placeholder ("Filter by ID or group") is dimmer than typed text, yet readable: 4.5:1 on the box.
void fixPlaceholder(QLineEdit* edit) {
    if (edit->placeholderText().isEmpty())
        return;
    QPalette pal = edit->palette();
    const QColor placeholder = pal.color(QPalette::PlaceholderText);
    const QColor base = pal.color(QPalette::Base);
    const Rgb drawn = blend(rgb(placeholder), placeholder.alphaF(), rgb(base));
    const Rgb readable = readableTowards(drawn, rgb(pal.color(QPalette::Text)), rgb(base), kTextContrast);
    pal.setColor(QPalette::PlaceholderText, QColor(readable.red, readable.green, readable.blue));
    edit->setPalette(pal);
}

} // namespace

void applyAccessibleTexts(QWidget* root, std::span<const AccessibleText> table) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        if (name.isEmpty())
            continue;
        for (const AccessibleText& entry : table) {
            if (name != QLatin1String(entry.objectName))
                continue;
            w->setAccessibleName(QString::fromUtf8(entry.name));
            if (*entry.description)
                w->setAccessibleDescription(QString::fromUtf8(entry.description));
        }
    }
}

void applyCommonFixes(QWidget* root) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        b->setAutoDefault(true); // Return clicks the button that has the focus
        b->setMinimumHeight(std::max(b->minimumHeight(), kMinTarget));
        b->setMinimumWidth(std::max(b->minimumWidth(), kMinTarget));
    }
    for (QToolButton* b : root->findChildren<QToolButton*>())
        b->setMinimumSize(b->minimumSize().expandedTo(QSize(kMinTarget, kMinTarget)));
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>())
        fixScrollArea(area);
    for (QLabel* label : root->findChildren<QLabel*>())
        fixDimLabel(label);
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        fixPlaceholder(edit);
}

} // namespace a11y
