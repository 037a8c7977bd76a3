#include "CellTextLayouts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLine>

#include <algorithm>

namespace sheet {

bool CellTextLayouts::suits(const QString &text, const QFont &font, int flags)
{
    if (text.isEmpty() || (flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignJustify)))
        return false;
    if (font.underline() || font.strikeOut() || font.overline())
        return false;
    if (text.front().isSpace() || text.back().isSpace())
        return false;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Control characters break or tab the line in QPainter::drawText;
        // U+009C separates length variants there; U+2028/2029 break lines.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

int CellTextLayouts::Text::fontMetricsWidth() const
{
    if (metricsWidth < 0)
        metricsWidth = QFontMetrics(layout.font()).horizontalAdvance(layout.text());
    return metricsWidth;
}

void CellTextLayouts::clear()
{
    qDeleteAll(m_newer);
    qDeleteAll(m_older);
    m_newer.clear();
    m_older.clear();
}

void CellTextLayouts::makeRoomFor(int textsShown)
{
    m_generation = std::clamp(size_t(std::max(textsShown, 0)) * 2, m_baseGeneration, MaxGeneration);
    // Generations made while more was shown hold more than the room now
    // allows: the older one goes whole, and the newer one becomes the older,
    // so that what this view shows again moves over and the rest goes at
    // the next paint.
    if (size_t(m_older.size()) > m_generation) {
        qDeleteAll(m_older);
        m_older = Generation();
    }
    if (size_t(m_newer.size()) > m_generation) {
        qDeleteAll(m_older);
        m_older = std::move(m_newer);
        m_newer = Generation();
    }
}

int CellTextLayouts::size() const
{
    return int(std::count_if(m_newer.cbegin(), m_newer.cend(), [](const Text *t) { return t != nullptr; })
               + std::count_if(m_older.cbegin(), m_older.cend(), [](const Text *t) { return t != nullptr; }));
}

const CellTextLayouts::Text &CellTextLayouts::text(const QString &text, const QFont &painterFont, quint32 fontKey,
                                                   Qt::LayoutDirection direction, bool lookUp)
{
    if (!lookUp) {
        layOut(m_once, text, painterFont, direction);
        return m_once;
    }
    const Key key{text, fontKey, int(direction), qHash(text, fontKey ^ (size_t(direction) << 24))};
    auto newer = m_newer.find(key);
    if (newer != m_newer.end() && *newer)
        return **newer;
    Text *kept = nullptr;
    bool seen = newer != m_newer.end();
    if (!seen) {
        auto older = m_older.find(key);
        if (older != m_older.end()) {
            seen = true;
            kept = *older;
            older.value() = nullptr; // moves to the newer generation
        }
        if (m_newer.size() >= qsizetype(m_generation)) {
            qDeleteAll(m_older);
            m_older = std::move(m_newer);
            m_newer = Generation();
            m_newer.reserve(qsizetype(m_generation));
        }
        newer = m_newer.insert(key, kept);
    }
    if (kept)
        return *kept;
    if (!seen) {
        layOut(m_once, text, painterFont, direction);
        return m_once;
    }
    kept = new Text;
    layOut(*kept, text, painterFont, direction);
    *newer = kept;
    return *kept;
}

void CellTextLayouts::layOut(Text &t, const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    // Laid out as QPainter::drawText lays out a one-line text: left-aligned
    // option in the painter's direction, one line of unbounded width at 0,0.
    t.metricsWidth = -1;
    t.layout.setText(text);
    t.layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    t.layout.setTextOption(option);
    t.layout.setCacheEnabled(true);
    t.layout.beginLayout();
    QTextLine line = t.layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        t.advance = line.horizontalAdvance();
        t.width = line.naturalTextWidth();
        t.height = line.ascent() + line.descent();
    }
    t.oneLine = line.isValid() && !t.layout.createLine().isValid();
    t.layout.endLayout();
}

void CellTextLayouts::draw(QPainter &p, const Text &text, const QRect &box, int flags, const QRect &allowed)
{
    // The arithmetic of QPainter::drawText(rect, flags, text) for one line.
    const QRectF r(box);
    qreal yoff = 0, xoff = 0, lineX = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - text.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - text.height) / 2;
    if (flags & Qt::AlignRight) {
        xoff = r.width() - text.width;
        lineX = r.width() - text.advance;
    } else if (flags & Qt::AlignHCenter) {
        xoff = (r.width() - text.width) / 2;
        lineX = (r.width() - text.advance) / 2;
    }
    const QRectF bounds(r.x() + xoff, r.y() + yoff, text.width, text.height);
    const QPointF origin(r.x() + lineX, r.y() + yoff);
    // drawText clips to its rectangle when the text does not fit it. The
    // clip replaces the one before it: the caller sets its own afterwards.
    const QRect clipRect = r.contains(bounds) ? allowed : box & allowed;
    if (clipRect.isEmpty())
        return;
    p.setClipRect(clipRect);
    text.layout.lineAt(0).draw(&p, origin);
}

} // namespace sheet
