#pragma once

#include "Installed.h"

class QObject;
class QWidget;

// Switching the main window's right side between its views.
class ViewPanes {
public:
    virtual ~ViewPanes() = default;
    // Shows one control (a sheet control or the code editor's text).
    virtual void showView(QObject *control) = 0;
    // The control shown now (the SQL pane's tab control while it is shown);
    // null when none is.
    virtual QObject *currentView() const = 0;
    // Shows the SQL pane in place of the other views; hides it again.
    virtual void showSqlPane(QWidget *workField) = 0;
    virtual void hideSqlPane() = 0;
};

namespace Globals {
inline ViewPanes &Panes() { return Installed<ViewPanes>::get("ViewPanes"); }
} // namespace Globals
