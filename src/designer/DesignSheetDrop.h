#pragma once

#include "sheet/F1BookListener.h"

#include <QObject>
#include <QPointer>

class frmMain;
namespace sheet {
class F1Book;
}
class QTreeWidgetItem;

// A column dragged from the database browser onto the design sheet: the empty
// cell under the pointer is framed in magenta (a transient mark, never a
// format of the form) and selected; dropped there, it becomes a field bound
// to the column. Drags from any other control are ignored.
class DesignSheetDrop : public QObject, private sheet::F1BookListener {
    Q_OBJECT
public:
    explicit DesignSheetDrop(frmMain &window);
    ~DesignSheetDrop() override;

    // The field a column node gives: "fld" + table + column, each in proper
    // case, and the column's own name (from the node's key) to bind it to.
    struct Column {
        QString fieldName;
        QString dataField;
    };
    static Column columnOf(const QTreeWidgetItem *node);

    // The framed cell; 0 and 0 when none.
    int targetRow() const { return DropTargetRow; }
    int targetCol() const { return DropTargetCol; }

private:
    void dragOver(sheet::F1Book &sheet, QObject *source, double x, double y, int state) override;
    void dragDrop(sheet::F1Book &sheet, QObject *source, double x, double y) override;

    // Takes the frame off the framed cell (which the selection moves to).
    void putBack(sheet::F1Book &sheet);
    void highlight(sheet::F1Book &sheet, int row, int col);
    void drop(sheet::F1Book &sheet, int row, int col);

    frmMain &m_window;
    // Gone before this handler when the window closes.
    QPointer<sheet::F1Book> m_design;
    int DropTargetRow = 0;
    int DropTargetCol = 0;
};
