#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class frmMain;

// The menu-tree designer: the design menu "&MenuDesigner" and its commands,
// which edit the project's labels (App.Branches) through the selected node of
// the menu tree. The menu is both a menu of the bar and the tree's context
// menu; its Attach Form submenu lists the forms of the moment (SetMenuDocs).
class MenuDesigner : public QObject {
    Q_OBJECT
public:
    explicit MenuDesigner(frmMain &window);

    QMenu *mnpMenuDesigner = nullptr;
    QAction *mnpMenuInsertLabel = nullptr;
    QAction *mnpMenuAppendLabel = nullptr;
    QAction *mnpMenuInsertChildLabel = nullptr;
    QAction *mnpMenuRenameLabel = nullptr;
    QAction *mnpMenuChangeIcon = nullptr;
    QAction *mnpMenuDeleteLabel = nullptr;
    QAction *mnpMenuRefresh = nullptr;
    QMenu *mnpMenuAttachForm = nullptr;
    QAction *mnpMenuNothingForms = nullptr;
    // Element 0 is the separator; 1… one per form, Tag (data) the form's ID.
    QList<QAction *> mnpMenuForms;
    // The icon bar a label's image is picked from; hidden until Change Icon,
    // and made the first time it is asked for.
    QToolBar *tbIcons();

    // Lists the project's forms under Attach Form: "Name (Caption)".
    void SetMenuDocs();

    void mnpMenuInsertLabel_Click();
    void mnpMenuAppendLabel_Click();
    void mnpMenuInsertChildLabel_Click();
    void mnpMenuRenameLabel_Click();
    void mnpMenuChangeIcon_Click();
    void mnpMenuDeleteLabel_Click();
    void mnpMenuRefresh_Click();
    void mnpMenuNothingForms_Click();
    void mnpMenuForms_Click(int index);

    static constexpr const char *NewLabel = "New Label";
    static constexpr int ChildIcon = 12;

private:
    // The selected label's key and its parent's ("" when none or a root).
    QString selectedKey() const;
    QString parentKey() const;
    // Insert (before) or Append (after) the selected label.
    void addSibling(bool after);
    QString newKey() const;

    frmMain &m_window;
    QTreeWidget *m_tree;
    QToolBar *m_icons = nullptr;
};
