#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The pick list's window: a sorted list with a check box before every
// entry, and Cancel and OK below it. Esc and Enter anywhere in the window
// close it like Cancel and OK; a right click on the list checks every entry,
// or unchecks them all when the first one is checked. Closing only hides it,
// so its entries and checks stay.
class frmPopUpList : public QDialog {
    Q_OBJECT
public:
    enum class Closed { Not, Confirmed, Cancelled };

    explicit frmPopUpList(QWidget *parent = nullptr);

    QListWidget *List = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdOk = nullptr;

    // How the user closed the window since the last reset.
    Closed closedBy() const { return m_closedBy; }
    void resetClosedBy() { m_closedBy = Closed::Not; }
    // The list fills the client area above the buttons.
    void layOut();
    // Checks all entries, or unchecks all when the first one is checked.
    void toggleAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(Closed how);

    Closed m_closedBy = Closed::Not;
};
