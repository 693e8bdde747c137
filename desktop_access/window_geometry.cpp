// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_access/window_geometry.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWidget>

namespace a11y {

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");

// The geometry has a settings file of its own (window.conf beside the program's settings): writing a
// settings file rewrites all of it in the settings writer's form, which would turn the texts a person
// wrote into the program's file (a laboratory name with a comma or quotes) into something else.
QSettings geometrySettings(const QString& program) {
    return QSettings(program, QStringLiteral("window"));
}

class GeometryKeeper : public QObject {
public:
    GeometryKeeper(QWidget* window, QString program) : QObject(window), program_(std::move(program)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            QSettings settings = geometrySettings(program_);
            settings.setValue(kGeometryKey, static_cast<QWidget*>(watched)->saveGeometry());
        }
        return false;
    }

private:
    QString program_;
};

// Remembers the focused control when a dialog shows and gives the focus back when it hides.
class FocusReturn : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog == nullptr || !dialog->isWindow())
            return false;
        if (event->type() == QEvent::Show) {
            QWidget* focus = QApplication::focusWidget();
            if (focus != nullptr && focus->window() != dialog)
                before_[dialog] = focus;
        } else if (event->type() == QEvent::Hide && before_.contains(dialog)) {
            QPointer<QWidget> target = before_.take(dialog);
            QTimer::singleShot(0, target, [target] {
                if (target && target->isVisible() && target->isEnabled()) {
                    target->activateWindow();
                    target->setFocus(Qt::OtherFocusReason);
                }
            });
        }
        return false;
    }

private:
    QHash<QDialog*, QPointer<QWidget>> before_;
};

} // namespace

void rememberGeometry(QWidget* window, const QString& program) {
    // A geometry kept by an earlier version in the program's own settings file is read, never written.
    QByteArray kept = geometrySettings(program).value(kGeometryKey).toByteArray();
    if (kept.isEmpty())
        kept = QSettings(program, program).value(kGeometryKey).toByteArray();
    window->restoreGeometry(kept);
    if (const QScreen* screen = window->screen()) {
        const QSize available = screen->availableGeometry().size();
        window->resize(window->size().boundedTo(available));
    }
    new GeometryKeeper(window, program);
}

void returnFocusAfterDialogs() {
    static FocusReturn* installed = nullptr;
    if (installed == nullptr) {
        installed = new FocusReturn(qApp);
        qApp->installEventFilter(installed);
    }
}

} // namespace a11y
