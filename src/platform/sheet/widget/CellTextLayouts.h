#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <QHash>

#include <algorithm>

class QPainter;

namespace sheet {

// The laid-out texts of cells, kept between paints: shaping a text is most of
// what painting a cell costs, and a repaint (a selection move, a scroll back)
// shows the same texts again. Holds one-line texts in fonts without
// decorations; draws them exactly as QPainter::drawText with a rectangle does
// (same layout, same positions, same clip), so the picture does not change.
// A text is kept from its second paint on (scrolling shows new texts at
// every frame: keeping each would cost more than it saves). Bounded: kept in
// two generations, a text used again moves to the newer, and when the newer
// is full the older is dropped whole.
class CellTextLayouts {
public:
    struct Text {
        QTextLayout layout;
        qreal advance = 0; // the line's horizontal advance
        qreal width = 0;   // its natural width
        qreal height = 0;  // ascent + descent
        bool oneLine = true; // false: the text needs QPainter's own drawing
        mutable int metricsWidth = -1; // QFontMetrics::horizontalAdvance, once asked

        // What QFontMetrics::horizontalAdvance gives for the text in its font.
        int fontMetricsWidth() const;
    };

    explicit CellTextLayouts(int capacity = 8000)
        : m_baseGeneration(size_t(qMax(1, capacity / 2))), m_generation(m_baseGeneration)
    {
    }
    ~CellTextLayouts() { clear(); }
    CellTextLayouts(const CellTextLayouts &) = delete;
    CellTextLayouts &operator=(const CellTextLayouts &) = delete;

    // Whether a text in a font can be drawn from a kept layout: one line
    // (no control characters, no wrapping), no leading or trailing blanks,
    // no underline, strike-out or overline.
    static bool suits(const QString &text, const QFont &font, int flags);
    // The layout of a text in a font as a painter holds it (fontKey names
    // that font among those the caller uses): the kept one, else laid out
    // now. With `lookUp` false the text is laid out now and nothing is kept
    // (a frame whose cells were not shown just before). Valid until the next
    // call.
    const Text &text(const QString &text, const QFont &painterFont, quint32 fontKey, Qt::LayoutDirection direction,
                     bool lookUp = true);
    // Draws as QPainter::drawText(box, flags, text) would, clipped to
    // `allowed`. Replaces the painter's clip (no save and restore per text:
    // the caller sets its own clip again after a run of texts).
    static void draw(QPainter &p, const Text &text, const QRect &box, int flags, const QRect &allowed);

    // Room for the texts of one paint twice over in each generation, so
    // that a repaint finds them all (a large screen shows thousands): the
    // room follows what is shown, growing when the sheet is zoomed out and
    // shrinking back when it is zoomed in again, never below the capacity
    // asked for and never above MaxGeneration.
    void makeRoomFor(int textsShown);
    static constexpr size_t MaxGeneration = 60000;

    void clear();
    // How many layouts are kept.
    int size() const;

private:
    struct Key {
        QString text;
        quint32 font;
        int direction;
        size_t hash; // computed once per look-up
        bool operator==(const Key &o) const
        {
            return font == o.font && direction == o.direction && text == o.text;
        }
    };
    friend size_t qHash(const Key &key, size_t) { return key.hash; }
    // A text painted once maps to no layout; from its second paint on, to its own.
    using Generation = QHash<Key, Text *>;

    static void layOut(Text &t, const QString &text, const QFont &font, Qt::LayoutDirection direction);

    size_t m_baseGeneration;
    size_t m_generation;
    Generation m_newer, m_older;
    Text m_once; // the layout of a text not kept (yet)
};

} // namespace sheet
