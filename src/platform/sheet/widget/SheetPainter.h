#pragma once

#include "CellTextLayouts.h"

#include "sheet/CellArea.h"
#include "sheet/CellFormat.h"

#include <QColor>
#include <QFont>
#include <QHash>

#include <optional>

class QPainter;

namespace sheet {

class F1Book;
class SheetLayout;

// Draws the cells, grid lines, borders, headings and selection of the current
// sheet of a control onto a painter, from a layout. Keeps the fonts of the
// workbook's formats (one per format index) between paints.
class SheetPainter {
public:
    struct Options {
        bool showSelection = true;
        std::optional<CellArea> markedArea; // transient highlight (drop target)
        QColor markColor = Qt::magenta;
        std::optional<CellArea> hiddenCell; // the cell under the in-cell editor
        std::optional<CellArea> dragTarget; // where a dragged block would go
    };

    // Forget cached fonts and texts (the workbook's format table may have changed).
    void invalidate();
    void paint(QPainter &p, const SheetLayout &layout, const F1Book &book, const Options &options);
    // The font of a format at a view scale (percent).
    QFont font(const CellFormat &format, uint32_t index, int scale);

    static QColor color(ColorRef ref);

    // Off: every text goes through QPainter::drawText (tests compare the two).
    void setTextLayoutsKept(bool on)
    {
        m_keepTextLayouts = on;
        m_texts.clear();
    }
    int keptTextLayouts() const { return m_texts.size(); }

private:
    void paintCells(QPainter &p, const SheetLayout &layout, const F1Book &book, const Options &options);
    void paintHeadings(QPainter &p, const SheetLayout &layout, const F1Book &book);
    void paintSelection(QPainter &p, const SheetLayout &layout, const F1Book &book);

    QHash<uint32_t, QFont> m_fonts;
    // The same fonts as the painter holds them once set (resolved against its
    // device's font and resolution), which the kept text layouts are made in.
    QHash<uint32_t, QFont> m_painterFonts;
    QFont m_deviceFont;
    int m_deviceDpi = 0;
    int m_fontScale = 100;
    CellTextLayouts m_texts;
    std::optional<CellArea> m_lastShown; // the cells the last paint showed
    bool m_lookUpTexts = false;         // this paint shows some of them again
    bool m_keepTextLayouts = true;
};

} // namespace sheet
