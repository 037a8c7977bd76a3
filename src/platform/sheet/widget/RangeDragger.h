#pragma once

#include "sheet/CellArea.h"

#include <QPoint>

#include <optional>

namespace sheet {

class F1Book;
class SheetLayout;

// Dragging the selected block with the mouse: by its border to move it
// (AllowMoveRange), by the small square at its lower right corner to fill the
// cells below or to the right with it (AllowFillRange). Keeps the drag's state;
// the control shows target() as an overlay and calls finish() at release.
class RangeDragger {
public:
    enum Kind { NoDrag, Move, Fill };

    static constexpr int kHandleSize = 6; // pixels of the fill handle
    static constexpr int kBorderReach = 3; // pixels either side of the border that grab it

    // What a press at a viewport point would start.
    static Kind kindAt(const SheetLayout &layout, const F1Book &book, QPoint point);

    bool active() const { return m_kind != NoDrag; }
    Kind kind() const { return m_kind; }
    // A Move begun with `copy` copies the block instead (Ctrl held, option 27 on).
    void begin(Kind kind, const F1Book &book, int row, int col, bool copy = false);
    bool copying() const { return m_copy; }
    // The cell under the pointer (rows and columns from 1) moves the target.
    void update(int row, int col);
    std::optional<CellArea> target() const { return m_target; }
    // Applies the drag (MoveRange, or the block repeated over the filled cells)
    // and selects the result; throws SheetError as the control refuses it.
    // Returns whether anything changed.
    bool finish(F1Book &book);
    void cancel();

private:
    Kind m_kind = NoDrag;
    bool m_copy = false;
    CellArea m_source;
    int m_pressRow = 0, m_pressCol = 0;
    std::optional<CellArea> m_target;
};

} // namespace sheet
