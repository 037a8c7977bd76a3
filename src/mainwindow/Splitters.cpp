/*
 * Lets the user drag the main window's two splitters, one sideways and one up and down. The event
 * filter on the two grips turns mouse events into down, move and up calls. A press lays a bar over
 * the grip, moves shift only that bar, and the release hands its last place to the window, which
 * then lays out its panels. The bar's place is kept in twips in fields both splitters share, so
 * one drag at a time can use them.
 */
#include "Splitters.h"

#include "frmMain.h"

#include "designer/clsTemplate.h"
#include "editor/clsEditor.h"
#include "inspector/clsPropView.h"
#include "propgrid/PropertyGrid.h"
#include "ui/Twips.h"

#include <QMouseEvent>

#include <cmath>

namespace {
template <typename F> void ignoringErrors(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

// Half a size: rounded to a whole number, then halved with the remainder dropped.
double half(double size)
{
    // 75.4 becomes 75 and then 37.
    return double(qint64(std::nearbyint(size)) / 2);
}
} // namespace

Splitters::Splitters(frmMain &window)
    : QObject(&window)
    , m_window(window)
{
    window.imgSplitter->installEventFilter(this);
    window.imgSplitter2->installEventFilter(this);
}

void Splitters::placeBar(QWidget *bar, double left, double top, double width, double height)
{
    // The grip's place in twips and in pixels anchor the bar's conversion.
    const QWidget *w = &m_window;
    const QWidget *grip = bar == m_window.picSplitter ? m_window.imgSplitter : m_window.imgSplitter2;
    const QRectF gripPlace = m_window.placeOf(grip);
    // Only the distance from the grip is converted: at 15 twips to the pixel, a bar 300 twips
    // right of a grip at pixel 200 lands at 220.
    const int x = grip->x() + int(std::lround(ui::Twips::toPixelsX(left - gripPlace.left(), w)));
    const int y = grip->y() + int(std::lround(ui::Twips::toPixelsY(top - gripPlace.top(), w)));
    // At least one pixel each way, so rounding cannot make the bar vanish.
    bar->setGeometry(x, y, std::max(1, int(std::lround(ui::Twips::toPixelsX(width, w)))),
                     std::max(1, int(std::lround(ui::Twips::toPixelsY(height, w)))));
}

void Splitters::imgSplitter_MouseDown()
{
    ignoringErrors([this] {
        const QRectF grip = m_window.placeOf(m_window.imgSplitter);
        m_barLeft = grip.left();
        m_barTop = grip.top();
        m_barWidth = half(grip.width());
        m_barHeight = grip.height() - 20;
        placeBar(m_window.picSplitter, m_barLeft, m_barTop, m_barWidth, m_barHeight);
        m_window.picSplitter->raise();
        m_window.picSplitter->show();
    });
    // Set outside the guarded step, so the drag begins even when the bar could not be shown.
    SplitterDragging = true;
}

void Splitters::imgSplitter_MouseMove(double x)
{
    if (!SplitterDragging)
        return;
    ignoringErrors([this, x] {
        // The grip stays put during the drag, so its left edge plus the mouse's place within it
        // gives the wanted place directly, with no sum of moves.
        const double wanted = m_window.placeOf(m_window.imgSplitter).left() + x;
        const double right = ui::Twips::fromPixelsX(m_window.width(), &m_window) - 200;
        // Kept between 10 and 200 twips short of the window's width: in a window 9000 wide, a wish
        // for 8900 becomes 8800.
        m_barLeft = wanted < 10 ? 10 : wanted > right ? right : wanted;
        placeBar(m_window.picSplitter, m_barLeft, m_barTop, m_barWidth, m_barHeight);
    });
}

void Splitters::imgSplitter_MouseUp()
{
    if (!SplitterDragging)
        return;
    // The panels are laid out just once, here, at the last place the bar was given.
    ignoringErrors([this] { m_window.SizeControls(float(m_barLeft)); });
    ignoringErrors([this] { m_window.keepExplorerSplit(); });
    // Hiding the bar and ending the drag stand outside the guarded steps, so a failed layout
    // cannot leave the drag running.
    m_window.picSplitter->hide();
    SplitterDragging = false;
    ignoringErrors([] {
        if (Globals::FormEditor().Active() || Globals::ScriptEditor().Active())
            Globals::PropertyInspector().Refersh();
    });
}

void Splitters::imgSplitter2_MouseDown()
{
    ignoringErrors([this] {
        const QRectF grip = m_window.placeOf(m_window.imgSplitter2);
        m_barLeft = grip.left();
        m_barTop = grip.top();
        // The same as for the other splitter with the axes exchanged: the length loses 20 twips
        // and the thickness is halved.
        m_barWidth = grip.width() - 20;
        m_barHeight = half(grip.height());
        placeBar(m_window.picSplitter2, m_barLeft, m_barTop, m_barWidth, m_barHeight);
        m_window.picSplitter2->raise();
        m_window.picSplitter2->show();
    });
    Splitter2Dragging = true;
}

void Splitters::imgSplitter2_MouseMove(double y)
{
    if (!Splitter2Dragging)
        return;
    ignoringErrors([this, y] {
        const double wanted = m_window.placeOf(m_window.imgSplitter2).top() + y;
        // At least 1200 twips stay below the bar: a window 9000 high stops it at 7800.
        const double bottom = ui::Twips::fromPixelsY(m_window.height(), &m_window) - 1200;
        m_barTop = wanted < 10 ? 10 : wanted > bottom ? bottom : wanted;
        placeBar(m_window.picSplitter2, m_barLeft, m_barTop, m_barWidth, m_barHeight);
    });
}

void Splitters::imgSplitter2_MouseUp()
{
    if (!Splitter2Dragging)
        return;
    ignoringErrors([this] { m_window.SizeControls2(float(m_barTop), false); });
    m_window.picSplitter2->hide();
    Splitter2Dragging = false;
    // Read before hide(), so that a panel that was hidden stays hidden. A shown one is hidden and
    // shown again, which makes it take up its new size.
    const bool shown = !m_window.pProp->isHidden();
    m_window.pProp->hide();
    m_window.pProp->setVisible(shown);
}

bool Splitters::eventFilter(QObject *watched, QEvent *event)
{
    const bool vertical = watched == m_window.imgSplitter;
    if (!vertical && watched != m_window.imgSplitter2)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        vertical ? imgSplitter_MouseDown() : imgSplitter2_MouseDown();
        return true;
    case QEvent::MouseMove: {
        // The position is in pixels from the grip's corner. Qt keeps sending moves to the widget
        // that was pressed, so it may be negative or lie beyond the grip.
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        if (vertical)
            imgSplitter_MouseMove(ui::Twips::fromPixelsX(at.x(), &m_window));
        else
            imgSplitter2_MouseMove(ui::Twips::fromPixelsY(at.y(), &m_window));
        return true;
    }
    case QEvent::MouseButtonRelease:
        vertical ? imgSplitter_MouseUp() : imgSplitter2_MouseUp();
        return true;
    default:
        return false;
    }
}
