// SPDX-License-Identifier: GPL-3.0-or-later
// The record navigator of the archive and example views: First, Prior, Next, Last and Delete.
#pragma once

#include "csf_app/pages/csf_pages.h"

#include <QWidget>
#include <map>

class QLabel;
class QPushButton;

class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget* parent = nullptr);

    QPushButton* button(csf::NavButton which) const { return buttons_.at(which); }
    // "record n of m"; no text without a current record.
    void setPosition(int n, int m);
    QLabel* Position;

signals:
    void clicked(csf::NavButton which);

private:
    std::map<csf::NavButton, QPushButton*> buttons_;
};
