// The record navigator of the archive and example views: First, Prior, Next, Last and Delete.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Delete, ButtonCount };

    explicit RecordNavigator(QWidget* parent = nullptr);

    QPushButton* button(Button which) const { return buttons_[which]; }
    // "record n of m"; no text without a current record.
    void setPosition(int n, int m);
    QLabel* Position;

signals:
    void clicked(RecordNavigator::Button which);

private:
    std::array<QPushButton*, ButtonCount> buttons_{};
};
