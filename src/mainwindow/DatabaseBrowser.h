#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class KeyedTree;
class QTreeWidget;
class QTreeWidgetItem;
namespace dao {
class Database;
class Property;
} // namespace dao

// The database browser: the tree tvDatabase of the main window showing the
// connected database's tables and saved queries, with their columns, indexes
// and properties filled in on demand. Renaming a node renames the object in
// the database; a column node is what the design sheet, the SQL pane and the
// code editor accept as a drag.
//
// Node keys, texts, tags and images are what the drop targets and the File
// menu's query items read, so they stay exactly as built here.
class DatabaseBrowser : public QObject {
    Q_OBJECT
public:
    // loaded is the window's tvDatabaseLoad, cleared by the connection code.
    DatabaseBrowser(QTreeWidget *tree, bool &loaded, QObject *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }

    // Fills the tree from the connection's database unless it is loaded.
    void LoadDatabase();

    // The node clicked last; null when none was or it left the tree.
    QTreeWidgetItem *CurrentDbNode() const;
    // The stored name ("dbo.Sales", shown as "Sales") of the saved query the
    // user sees selected; "" when the selected node is no query.
    QString SelectedQueryName() const;
    // The database of the last load.
    const std::shared_ptr<dao::Database> &BrowserDb() const { return m_browserDb; }

    // The tree's events, as the tree widget raises them.
    void NodeClick(QTreeWidgetItem *node);
    void MouseDown(Qt::MouseButton button);
    void DblClick();
    // Starts the drag of the selected column node; true when one started.
    bool MouseMove(Qt::MouseButtons buttons);
    // True refuses the edit of the selected node's label.
    bool BeforeLabelEdit();
    // Renames the object in the database; true (cancel) keeps the old label.
    bool AfterLabelEdit(const QString &newString);

    // A DAO property's value: empty for the replication properties, "N/A"
    // when the engine cannot read it.
    static QVariant GetPropertyValue(const dao::Property &property);
    // The property's value as the tree shows it.
    static QString propertyText(const dao::Property &property);

    // Which tables are never shown, which count as attached, and the
    // attachment node's text for a table's connect text.
    static bool isSystemTable(qint64 attributes);
    static bool isAttachedTable(qint64 attributes);
    static QString attachmentText(const QString &connect);
    // Position of an image key ("Table", "Attached", "Field", "Index",
    // "Property", "Query") in the tree's image list, 0 for none.
    static int imageIndex(const QString &key);

    // The real column name a column node stands for, from its key
    // ("TOrders>Fields>OrderID" gives "OrderID"); the label is proper-cased.
    static QString ColumnOf(const QString &columnKey);
    // The status text after a load or fill that could not show everything.
    static QString unreadableText(int count);

    // How a column drag leaves the tree; tests replace it (QDrag::exec blocks).
    using DragStarter = std::function<void(QTreeWidget *tree, QTreeWidgetItem *node)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const QString &key, const QString &text,
                             const QString &image, const QString &tag);
    void fillColumns(QTreeWidgetItem *node);
    static void showsChildrenLater(QTreeWidgetItem *node);
    void fillIndexes(QTreeWidgetItem *node);
    void fillIndexProperties(QTreeWidgetItem *node);
    void fillObjectProperties(QTreeWidgetItem *node);
    void renameInDatabase(QTreeWidgetItem *node, const QString &newName);
    void showUnreadable();

    QTreeWidget *m_tree;
    KeyedTree &m_keyed;
    bool &m_loaded;
    std::shared_ptr<dao::Database> m_browserDb;
    QTreeWidgetItem *m_currentDbNode = nullptr;
    QTreeWidgetItem *m_editDbNode = nullptr;
    DragStarter m_dragStarter;
    QPoint m_pressAt;
    // Objects of the database the tree could not show since the last load.
    int m_unreadable = 0;
};
