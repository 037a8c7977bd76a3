#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
struct MenuHandlers;

// The project explorer's events (tvProject), each handled by state: in break
// mode the tree holds the debugger's watch list and only that list is acted
// on; otherwise a node click brings up the form, field, sheet object, module,
// procedure or error line the node stands for. Every handler goes on past a
// failing step, as the main window's handlers do.
class ProjectExplorerEvents : public QObject {
    Q_OBJECT
public:
    ProjectExplorerEvents(QTreeWidget *tree, MenuHandlers &handlers, QObject *parent = nullptr);

    void NodeClick(QTreeWidgetItem *node);
    // True cancels the edit: labels are edited only in break mode.
    bool BeforeLabelEdit();
    // Adds the watch typed (the text before its first "="); true (cancel)
    // gives the label its old text back.
    bool AfterLabelEdit(const QString &newString);
    void DblClick();
    // Starts dragging the selected field or sheet-object node; true when a drag ran.
    bool MouseMove(Qt::MouseButtons buttons);
    void MouseUp(Qt::MouseButton button, Qt::MouseButtons stillPressed);
    void GotFocus();

    // The debugger's part of break mode: adding a watch expression (false
    // when refused) and showing a watch's value on the inspector's expression
    // page by the watch number a node's tag holds. The debugger installs them.
    std::function<bool(const QString &expression)> DebugVarAdd = [](const QString &) { return false; };
    std::function<void(int watch)> ShowWatch = [](int) {};

    // How a node drag leaves the tree; tests replace it (QDrag::exec blocks).
    using DragStarter = std::function<void(QTreeWidget *tree, QTreeWidgetItem *node)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

    // The caption after a click: "Velmora - project (file) - form (file)".
    static QString caption(const QString &formFile);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *m_tree;
    MenuHandlers &m_handlers;
    DragStarter m_dragStarter;
    QPoint m_pressAt;
};
