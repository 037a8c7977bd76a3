#pragma once

#include "RangeDragger.h"
#include "SheetObjectLayer.h"
#include "SheetPainter.h"

#include "sheet/CellArea.h"
#include "sheet/CellFormat.h"
#include "sheet/F1BookView.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace sheet {

class F1Book;
class SheetLayout;
class HeadingEditor;
class SheetTabBar;

// The on-screen sheet control: draws the current sheet of an F1Book's
// workbook (cells with their formats, grid lines, headings, frozen panes,
// selection, sheet objects), lets the user select, edit and navigate, and
// raises the control's events through the F1Book in the order the program
// relies on:
//   mouse down, selection change (when it moved), click, mouse up;
//   double click after its mouse down, then the in-cell edit opens;
//   key down (KeyCode may be changed or set to 0), the key's action, key up;
//   start of edit, end of edit, then recalculation start and end.
// Several controls may show one workbook; each repaints on the workbook's
// change signals. Sheet objects act as live controls, or, while SheetOption110
// is on (object design mode), are selected, moved and resized with handles.
class SheetControl : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit SheetControl(F1Book *book, QWidget *parent = nullptr);
    ~SheetControl() override;

    F1Book &book() const { return *m_book; }

    // A transient highlight of a cell area (e.g. the target of a column drop),
    // drawn over the cells and never stored as a format.
    void setMarkedArea(const std::optional<CellArea> &area, ColorRef color = 0xFF00FF);
    std::optional<CellArea> markedArea() const { return m_markedArea; }

    bool objectDesignMode() const;
    QLineEdit *cellEditor() const { return m_editor; }
    QLineEdit *editBar() const { return m_editBar; }
    // The in-place editor of heading texts (AllowEditHeaders, double click on a heading).
    QLineEdit *headingEditor() const;
    // The sheet tabs (shown while ShowTabs is on).
    SheetTabBar *sheetTabs() const { return m_tabs; }
    // Switches to another sheet as a tab click does: an open edit is committed
    // first (false, and no switch, when it is refused), then selection change.
    bool showSheet(int sheetNo);
    // What draws the cells (tests compare its ways of drawing texts).
    SheetPainter &painter() { return m_painter; }
    // Geometry on the viewport, for tests and callers that place windows.
    QRect cellRect(int row, int col) const;
    QRect objectRect(int32_t id) const;
    // Viewport point to twips relative to the control, and back.
    QPointF viewportToTwips(QPointF point) const;
    QPointF twipsToViewport(QPointF twips) const;

    // Opens an in-cell edit of the active cell as the user would (protection,
    // start-of-edit event); `replace` starts from `text` instead of the entry.
    bool beginUserEdit(const QString &text, bool replace);
    // One key press as the user would type it (events, action, key up).
    void sendKey(int virtualKey, int shift);
    // Commits the user's edit (end-of-edit, validation, recalculation events).
    bool commitUserEdit();
    // Tells the user why the value was refused: the rule's own text.
    void reportInvalidValue();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class View;
    class Watcher;
    friend class View;

    SheetLayout sheetLayout() const;
    void connectWorkbook();
    // Closes an editor whose edit code ended; false while painting is off.
    bool readyToRedraw();
    void workbookChanged();
    void cellsChanged();
    void syncFromBook();
    void updateScrollBars();
    void noteGeometry();
    void updateEditBar();
    void placeEditor();
    void closeEditor();
    void ensureVisible(int row, int col);

    // Keys: raises key down, applies a changed code, then acts.
    bool handleKeyPress(QKeyEvent *event, bool inEditor);
    void raiseKeyUp(QKeyEvent *event);
    bool actOnKey(int key, Qt::KeyboardModifiers modifiers, const QString &text, bool inEditor);
    // `byEnter`: the move Enter makes (not an arrow, whatever AllowArrows says).
    void navigate(int key, Qt::KeyboardModifiers modifiers, bool byEnter = false);
    int stepRow(int row, int delta) const;
    int stepCol(int col, int delta) const;
    int jump(int row, int col, int dRow, int dCol) const;
    void selectCell(int row, int col, bool extend, bool add = false);
    void deleteSelection();
    bool isLocked(int row, int col) const;
    void refuseLocked();
    bool runGuarded(const std::function<void()> &action);

    void raiseMouse(int kind, QMouseEvent *event);
    int buttonCode(Qt::MouseButtons buttons) const;
    void pressObject(int32_t id, QMouseEvent *event);
    bool editHeading(const SheetLayout &layout, int row, int col);
    void finishRangeDrag();
    // The row (column) whose lower (right) edge in the heading is under the point; 0 when none.
    int resizableRowAt(const SheetLayout &layout, QPoint point) const;
    int resizableColAt(const SheetLayout &layout, QPoint point) const;

    F1Book *m_book;
    std::unique_ptr<View> m_view;
    std::unique_ptr<Watcher> m_watcher;
    QList<QMetaObject::Connection> m_bookConnections;
    SheetPainter m_painter;
    SheetObjectLayer m_objects;
    QLineEdit *m_editor;
    QWidget *m_editBarBox;
    QLabel *m_editBarRef;
    QLineEdit *m_editBar;
    SheetTabBar *m_tabs;
    bool m_enterMode = false;      // an edit begun by typing: arrows commit and move
    bool m_syncing = false;
    QSize m_laidOutSize;           // the size at the last layout for the book's options
    bool m_placing = false;        // the facade is setting the geometry in twips
    bool m_forwarding = false;
    // Keys whose press this control saw: a release whose press went elsewhere
    // (Return choosing a menu entry) is not a key-up of the sheet.
    QSet<int> m_keysDown;
    bool m_validationFailed = false;
    bool m_committingUserEdit = false; // the refusal is told once the editor has closed
    std::optional<CellArea> m_markedArea;
    QColor m_markColor = Qt::magenta;
    // selection drag
    bool m_selecting = false;
    int m_anchorRow = 1, m_anchorCol = 1, m_extentRow = 1, m_extentCol = 1;
    bool m_addingArea = false;
    enum HeadingDrag { NoHeadingDrag, HeadingColumns, HeadingRows } m_headingDrag = NoHeadingDrag;
    // objects
    int32_t m_pressedButton = 0;
    int32_t m_pressedObject = 0;
    SheetObjectLayer::Handle m_dragHandle = SheetObjectLayer::None;
    QPoint m_dragStart;
    QList<std::pair<int32_t, QRect>> m_dragOriginals;
    bool m_dragged = false;
    QPointer<QObject> m_dragSource;
    // dragging the selected block by its border or its fill handle
    RangeDragger m_rangeDrag;
    HeadingEditor *m_headingEditor;
    // heading border drags that resize a row or a column
    int m_resizeRow = 0, m_resizeCol = 0;
    int m_resizeStart = 0;
};

} // namespace sheet
