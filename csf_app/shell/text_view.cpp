#include "text_view.h"

#include <QScrollBar>

TextView::TextView(const QString& objectName, QWidget* parent) : QTextBrowser(parent) {
    setObjectName(objectName);
    setReadOnly(true);
    setOpenLinks(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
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
    ++loadCount_;
}
