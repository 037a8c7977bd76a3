#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>

// A hook for the start-up benchmark: with VELMO_FIRST_PAINT_MARKER set, the
// program prints "first-paint" on standard output once a main window has
// been painted, and ends there. Without the variable nothing is installed.
class FirstPaintMarker : public QObject {
public:
    static void installIfAsked(QApplication &app)
    {
        if (qEnvironmentVariableIsSet("VELMO_FIRST_PAINT_MARKER"))
            app.installEventFilter(new FirstPaintMarker(&app));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (qobject_cast<QMainWindow *>(widget->window())) {
                m_seen = true;
                // Queued, so the line follows the paint being delivered.
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        std::fputs("first-paint\n", stdout);
                        std::fflush(stdout);
                        std::_Exit(0);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    using QObject::QObject;
    bool m_seen = false;
};
