// SPDX-License-Identifier: GPL-3.0-or-later
#include "cohort_stats/ui/help_form.h"

#include "resources/vexa/vexa_resources.h"

#include <QImage>
#include <QScrollBar>
#include <QVBoxLayout>

QVariant HelpView::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource) {
        if (const auto picture = vexaResources().find(name.toString().toStdString())) {
            return QImage::fromData(QByteArrayView(picture->data(), static_cast<qsizetype>(picture->size())));
        }
    }
    return QTextBrowser::loadResource(type, name);
}

THelpForm::THelpForm(QWidget* parent) : QWidget(parent), RichEdit(new HelpView(this)) {
    setObjectName("HelpForm");
    setWindowTitle(tr("Help"));
    resize(640, 480);
    RichEdit->setObjectName("RichEdit");
    RichEdit->setAccessibleName(tr("Help text"));
    RichEdit->setOpenLinks(false);
    RichEdit->setStyleSheet(QStringLiteral("QTextBrowser { border: 1px solid grey; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit);
}

void THelpForm::load_Help() {
    RichEdit->clear();
    RichEdit->setHtml(QString::fromUtf8(vexaResources().get("HELP")));
    RichEdit->moveCursor(QTextCursor::Start);
    RichEdit->verticalScrollBar()->setValue(0);
}
