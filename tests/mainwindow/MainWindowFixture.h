/*
 * Gives each test a main window of its own and the means to measure it in twips, the unit in which
 * the window places its controls. The window is created on the first call of window(), so settings
 * written before that call are the ones it loads. Positions are taken relative to the client area,
 * which begins below the menu bar, and are compared with a tolerance of one pixel.
 */
#pragma once

#include "core/GlobalServices.h"
#include "mainwindow/frmMain.h"
#include "ui/PerUserSettings.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QRectF>
#include <QStatusBar>
#include <gtest/gtest.h>

// A fresh main window per test, shown offscreen at a fixed size, with no
// stored pane borders.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Released here as well as in TearDown, so globals left by an earlier test can't leak in.
        // The borders must go before the first window() call.
        Globals::releaseAll();
        ui::PerUserSettings::DeleteSetting(QStringLiteral("Velmora"), QStringLiteral("Borders"));
    }
    void TearDown() override { Globals::releaseAll(); }

    frmMain &window() { return Globals::frmMain(); }

    void show(int width = 900, int height = 600)
    {
        window().resize(width, height);
        window().show();
        // Lets the pending resize and layout events run before anything is measured.
        QApplication::processEvents();
    }

    static QString border(const char *key)
    {
        // The default text tells a value that was never stored from one stored as empty.
        return ui::PerUserSettings::GetSetting(QStringLiteral("Velmora"), QStringLiteral("Borders"),
                                               QString::fromLatin1(key), QStringLiteral("(none)"));
    }
    static void setBorder(const char *key, const QString &value)
    {
        ui::PerUserSettings::SaveSetting(QStringLiteral("Velmora"), QStringLiteral("Borders"), QString::fromLatin1(key),
                                         value);
    }

    double twipsX(double pixels) { return ui::Twips::fromPixelsX(pixels, &window()); }
    double twipsY(double pixels) { return ui::Twips::fromPixelsY(pixels, &window()); }
    // One pixel, the most a placement read back may be off by.
    double pixel() { return std::max(twipsX(1), twipsY(1)); }

    // QRect::bottom() is the last row inside, hence the + 1: a bar 24 pixels high at 0 has bottom
    // 23 and the client area starts at 24.
    int clientTop() { return window().menuWidget()->isHidden() ? 0 : window().menuWidget()->geometry().bottom() + 1; }
    // Where a control lies on screen, in twips of the client area.
    QRectF onScreen(const QWidget *control)
    {
        const QPoint at = control->mapTo(&window(), QPoint(0, 0)) - QPoint(0, clientTop());
        return {twipsX(at.x()), twipsY(at.y()), twipsX(control->width()), twipsY(control->height())};
    }
    double clientWidth() { return twipsX(window().width()); }
    double clientHeight() { return twipsY(window().height() - clientTop()); }
    double toolBand() { return twipsY(window().clientArea()->y() - clientTop()); }
    double statusTop() { return twipsY(window().statusBar()->y() - clientTop()); }
};

// Calls pixel() of the fixture, so it works just inside a MainWindowFixture test.
#define EXPECT_TWIPS(actual, expected) EXPECT_NEAR((actual), (expected), pixel())
