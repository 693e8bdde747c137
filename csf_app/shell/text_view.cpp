// SPDX-License-Identifier: GPL-3.0-or-later
#include "csf_app/shell/text_view.h"

#include <QScrollBar>
#include <QTextBlock>

TextView::TextView(const QString& objectName, QWidget* parent) : QTextBrowser(parent) {
    setObjectName(objectName);
    setReadOnly(true);
    setOpenLinks(false);
    // Read-only, yet the keyboard scrolls it, selects and copies.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                            Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
}

void TextView::setContent(const QString& html) {
    setUpdatesEnabled(false);
    setHtml(html);
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(0);
    setUpdatesEnabled(true);
    // Screen readers name the view by the text's first line, its heading.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        if (const QString line = block.text().trimmed(); !line.isEmpty()) {
            setAccessibleName(line);
            break;
        }
    ++loadCount_;
}
