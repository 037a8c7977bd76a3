#pragma once

#include "ProjectFixture.h"

#include "designer/clsTemplate.h"
#include "mainwindow/KeyedToolBar.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>

// A new untitled project in design mode, its first form on the design sheet.
class DesignerFixture : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        modMain::DesignMode = true;
        Globals::App().Create();
    }

    static frmMain &window() { return Globals::frmMain(); }
    static clsTemplate &designer() { return Globals::FormEditor(); }
    static sheet::F1Book &design() { return *window().ctrTemplate; }
    static KeyedToolBar &toolbar() { return KeyedToolBar::of(window().tbToolBar); }

    static bool shown(const char *name)
    {
        QAction *item = window().menuItem(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // The keys of the "DocTools" drop-down list, in order.
    static QStringList tools()
    {
        QStringList keys;
        if (QMenu *list = toolbar().ButtonMenus(QStringLiteral("DocTools")))
            for (const QAction *entry : list->actions())
                keys << entry->objectName();
        return keys;
    }
};
