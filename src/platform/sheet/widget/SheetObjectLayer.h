#pragma once

#include <QHash>
#include <QImage>
#include <QRect>

#include <cstdint>

class QPainter;

namespace sheet {

class F1Book;
class SheetLayout;
struct SheetObject;

// The sheet objects drawn over the cells: their rectangles on the viewport,
// painting (buttons, check boxes, list boxes, pictures, charts), hit tests
// and the handles of selected objects in object design mode.
class SheetObjectLayer {
public:
    // Handles of a selected object, clockwise from the upper-left corner; None = the body.
    enum Handle { None = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
    // The side of a handle in pixels, and the least width and height a drag
    // leaves an object: its handles apart, with room between them to press
    // its body.
    static constexpr int HandleSize = 6;
    static constexpr int MinGrabSize = 3 * HandleSize;

    static QRect rectOf(const SheetLayout &layout, const SheetObject &object);
    static QRect handleRect(const QRect &objectRect, Handle handle);
    // Topmost visible object under a viewport point: its ID, or 0.
    static int32_t objectAt(const SheetLayout &layout, const F1Book &book, QPoint point);
    // A handle of a selected object under the point (design mode).
    static Handle handleAt(const QRect &objectRect, QPoint point);
    // Height in pixels of one list-box line, and the item (1-based, 0 none) under a point.
    static int listLineHeight(const F1Book &book);
    int listItemAt(const F1Book &book, const SheetObject &object, const QRect &rect, QPoint point) const;

    void paint(QPainter &p, const SheetLayout &layout, const F1Book &book, bool designMode, int32_t pressedButton);
    // Charts are drawn once and kept until their data or size changes.
    void invalidateCharts() { m_charts.clear(); }
    // First item shown by a list box (scrolled by the wheel).
    int listTop(int32_t id) const { return m_listTops.value(id, 1); }
    void setListTop(int32_t id, int item) { m_listTops[id] = qMax(1, item); }

private:
    // A picture's image, decoded once and kept while its data stays the same.
    const QImage &picture(const SheetObject &object);

    struct PictureImage {
        QByteArray data;
        QImage image;
    };
    struct ChartImage {
        QSize size;
        QImage image;
    };
    QHash<int32_t, ChartImage> m_charts;
    QHash<int32_t, PictureImage> m_pictures;
    QHash<int32_t, int> m_listTops;
};

} // namespace sheet
