// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/accessibility/walk_checks.h"

#include "desktop_access/colour_contrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStyleFactory>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

namespace {

a11y::Rgb rgb(const QColor& c) {
    return {c.red(), c.green(), c.blue()};
}

bool shown(const QWidget* w, const QWidget* window) {
    return w->isVisibleTo(window) && w->isEnabled() && w->window() == window;
}

bool takesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->focusProxy() == nullptr;
}

bool showsValue(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) ||
           (qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w));
}

// A part of a control that the reader and the keyboard meet as that control (a spin box's line edit).
bool innerPart(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

QString describe(const QWidget* w) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// The widgets the Tab round must reach: shown, taking Tab, and not inside a control that takes Tab
// itself (the line edit of a spin box).
QList<QWidget*> tabControls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (shown(w, window) && takesTab(w) && !innerPart(w, window))
            controls << w;
    }
    return controls;
}

// The colour a style sheet sets for the text ("color: ..."), if any.
std::optional<QColor> styleSheetColour(const QWidget* w) {
    static const QRegularExpression colour(QStringLiteral("(?:^|[;{\\s])color\\s*:\\s*([^;}]+)"));
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const auto match = colour.match(p->styleSheet());
        if (match.hasMatch())
            return QColor(match.captured(1).trimmed());
    }
    return std::nullopt;
}

QColor backgroundOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(p->backgroundRole());
    return w->palette().color(QPalette::Window);
}

} // namespace

QPalette lightPalette() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

QPalette darkPalette() {
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

QStringList unnamedControls(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!shown(w, window) || !(takesTab(w) || showsValue(w)) || innerPart(w, window))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("no accessible name: ") + describe(w);
    }
    return faults;
}

QStringList tabRoundFaults(QWidget* window, const std::function<bool(QWidget*)>& skip) {
    QList<QWidget*> controls = tabControls(window);
    if (skip)
        controls.removeIf(skip);
    if (controls.isEmpty())
        return {};
    QWidget* first = window->nextInFocusChain();
    while (!controls.contains(first) && first != window)
        first = first->nextInFocusChain();
    if (first == window)
        return {QStringLiteral("no control in the focus chain")};
    first->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> reached;
    const int limit = 4 * static_cast<int>(window->findChildren<QWidget*>().size());
    for (int i = 0; i < limit; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr)
            return {QStringLiteral("Tab left the window")};
        reached << now;
        if (skip && skip(now)) { // a control left out: the focus goes on to the next one
            QWidget* next = now->nextInFocusChain();
            while (next != now && (!controls.contains(next) && next != first))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
        } else {
            QTest::keyClick(now, Qt::Key_Tab);
        }
        if (QApplication::focusWidget() == first)
            break;
    }
    QStringList faults;
    if (QApplication::focusWidget() != first)
        faults << QStringLiteral("Tab does not come back to %1; it stays in %2")
                      .arg(describe(first), QApplication::focusWidget()
                                                ? describe(QApplication::focusWidget())
                                                : QStringLiteral("nothing"));
    for (QWidget* w : controls)
        if (!reached.contains(w))
            faults << QStringLiteral("Tab does not reach ") + describe(w);
    return faults;
}

QStringList lowContrastLabels(QWidget* window) {
    QStringList faults;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!shown(label, window) || label->text().isEmpty())
            continue;
        const QColor background = backgroundOf(label);
        QColor text = styleSheetColour(label).value_or(label->palette().color(label->foregroundRole()));
        const a11y::Rgb drawn = a11y::blend(rgb(text), text.alphaF(), rgb(background));
        const double ratio = a11y::contrastRatio(drawn, rgb(background));
        if (ratio < a11y::kTextContrast)
            faults << QStringLiteral("contrast %1:1 of label \"%2\"")
                          .arg(ratio, 0, 'f', 2)
                          .arg(label->text().left(40));
    }
    return faults;
}

QStringList namesWithoutTheirCaption(QWidget* window) {
    QStringList faults;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // The caption as words: without its mnemonic mark and a closing ellipsis; a caption of symbols
        // only ("|<", ">") is an icon, named by what it does.
        QString caption = button->text();
        caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        caption.remove(QRegularExpression(QStringLiteral("(…|\\.\\.\\.)$")));
        caption = caption.simplified();
        if (!shown(button, window) || !caption.contains(QRegularExpression(QStringLiteral("\\p{L}"))))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        const QString name = face ? face->text(QAccessible::Name) : QString();
        if (!name.contains(caption, Qt::CaseInsensitive))
            faults << QStringLiteral("accessible name \"%1\" of %2 does not contain its caption \"%3\"")
                          .arg(name, describe(button), caption);
    }
    return faults;
}

QStringList undescribedPictures(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        const bool picture = (kind == QLatin1String("SvgView") && !w->property("decorative").toBool()) ||
                             kind == QLatin1String("DiagramView") ||
                             w->objectName() == QLatin1String("RocView");
        if (!picture || !shown(w, window))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty())
            faults << QStringLiteral("picture without a name: ") + describe(w);
        else if (face->text(QAccessible::Description).trimmed().isEmpty())
            faults << QStringLiteral("picture without a description: ") + describe(w);
    }
    return faults;
}

QStringList lowContrastPlaceholders(QWidget* window) {
    QStringList faults;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!shown(edit, window) || edit->placeholderText().isEmpty())
            continue;
        const QColor placeholder = edit->palette().color(QPalette::PlaceholderText);
        const a11y::Rgb base = rgb(edit->palette().color(QPalette::Base));
        const double ratio =
            a11y::contrastRatio(a11y::blend(rgb(placeholder), placeholder.alphaF(), base), base);
        if (ratio < a11y::kTextContrast)
            faults << QStringLiteral("contrast %1:1 of placeholder \"%2\"")
                          .arg(ratio, 0, 'f', 2)
                          .arg(edit->placeholderText());
    }
    return faults;
}

QStringList faintFocus(QWidget* window) {
    QStringList faults;
    QList<QWidget*> targets;
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        targets << bar;
    for (QTextEdit* text : window->findChildren<QTextEdit*>())
        targets << text;
    QWidget* before = QApplication::focusWidget();
    for (QWidget* w : targets) {
        if (!shown(w, window) || w->focusPolicy() == Qt::NoFocus || w->width() < 8 || w->height() < 8)
            continue;
        window->setFocus(); // nothing of the target focused
        QApplication::processEvents();
        const QImage plain = w->grab().toImage();
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage focused = w->grab().toImage();
        int changed = 0;
        for (int y = 0; y < std::min(plain.height(), focused.height()); ++y)
            for (int x = 0; x < std::min(plain.width(), focused.width()); ++x)
                changed +=
                    a11y::contrastRatio(rgb(plain.pixelColor(x, y)), rgb(focused.pixelColor(x, y))) >= 3.0;
        // A frame round a tab or the view's edge is at least as many pixels as its shorter side.
        const int needed = std::min(w->width(), w->height());
        if (changed < needed)
            faults << QStringLiteral("focus of %1 changes %2 pixels by 3:1, fewer than %3")
                          .arg(describe(w))
                          .arg(changed)
                          .arg(needed);
    }
    if (before)
        before->setFocus();
    return faults;
}

QStringList checkPage(QWidget* window, const QString& page, const std::function<bool(QWidget*)>& skip) {
    QStringList faults = unnamedControls(window) + tabRoundFaults(window, skip) + lowContrastLabels(window) +
                         namesWithoutTheirCaption(window) + undescribedPictures(window) +
                         lowContrastPlaceholders(window) + faintFocus(window);
    for (QString& f : faults)
        f = page + QStringLiteral(": ") + f;
    return faults;
}

QStringList htmlColourFaults(const QString& html, const QString& name) {
    QTextDocument doc;
    doc.setHtml(html);
    QStringList faults;
    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next()) {
        QTextCursor at(block);
        QBrush cellBackground;
        if (QTextTable* table = at.currentTable())
            cellBackground = table->cellAt(at).format().background();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            QBrush background = format.background();
            if (background.style() == Qt::NoBrush)
                background = block.blockFormat().background();
            if (background.style() == Qt::NoBrush)
                background = cellBackground;
            const bool fixedText = format.foreground().style() != Qt::NoBrush;
            const bool fixedBackground = background.style() != Qt::NoBrush;
            const QString where = name + QStringLiteral(" \"") + fragment.text().left(30) + '"';
            if (fixedText != fixedBackground)
                faults << where + (fixedText ? QStringLiteral(": a text colour without its background")
                                             : QStringLiteral(": a background without its text colour"));
            else if (fixedText) {
                const double ratio =
                    a11y::contrastRatio(rgb(format.foreground().color()), rgb(background.color()));
                if (ratio < a11y::kTextContrast)
                    faults << where + QStringLiteral(": contrast %1:1").arg(ratio, 0, 'f', 2);
            }
        }
    }
    return faults;
}
