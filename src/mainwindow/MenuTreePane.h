#pragma once

#include <QObject>
#include <QString>

class MenuDesigner;
class QTreeWidget;
class QTreeWidgetItem;

// The menu tree's events (tvDocs): in run mode a label click runs
// "App_MenuClick" and shows the label's form; in a design view a right
// click opens the designer's menu and labels are renamed in place.
class MenuTreePane : public QObject {
    Q_OBJECT
public:
    MenuTreePane(QTreeWidget *tree, MenuDesigner &designer, QObject *parent = nullptr);

    void NodeClick(QTreeWidgetItem *node);
    void MouseDown(Qt::MouseButton button);
    // True cancels the edit: labels are not edited in run mode.
    bool BeforeLabelEdit();
    // The label keyed key gets the typed name; the tree is rebuilt.
    void AfterLabelEdit(const QString &key, const QString &newString);

    // The design sheet, the code editor or the data view is shown.
    static bool designViewCurrent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *m_tree;
    MenuDesigner &m_designer;
};
