#include "PaneLayout.h"

#include "frmMain.h"

#include "codeedit/CodeEditControl.h"
#include "propgrid/PropertyGrid.h"
#include "sheet/F1Book.h"
#include "ui/PerUserSettings.h"
#include "ui/Twips.h"
#include "view/clsModalForm.h"

#include <QFrame>
#include <QLayout>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString appName = QStringLiteral("Velmora");
const QString borders = QStringLiteral("Borders");
constexpr double gripSize = 84;
using Controls = std::initializer_list<QWidget *>;

// The window's own redrawing stays off while its controls move, and comes
// back on however the placement ends. A window not on the screen yet (hidden,
// or shown but never drawn) has nothing to redraw: switching its redrawing
// walks every control of the window, and is left out then.
class RedrawOff {
public:
    explicit RedrawOff(QWidget *window) : m_window(onScreen(window) && window->updatesEnabled() ? window : nullptr)
    {
        if (m_window)
            m_window->setUpdatesEnabled(false);
    }
    ~RedrawOff()
    {
        if (m_window)
            m_window->setUpdatesEnabled(true);
    }

private:
    static bool onScreen(const QWidget *window)
    {
        const QWindow *handle = window->windowHandle();
        return window->isVisible() && handle && handle->isExposed();
    }

    QWidget *m_window;
};

bool shown(const QWidget *control)
{
    return control && !control->isHidden();
}

// A whole number as the original rounded (half to even).
long whole(double value)
{
    return std::lrint(value);
}

QString decimalText(double value)
{
    return QString::number(float(value), 'g', 7);
}

// A stored border as a number; nothing when it cannot be read as one.
std::optional<float> storedBorder(const QString &key, double fallback)
{
    bool ok = false;
    const float value =
        ui::PerUserSettings::GetSetting(appName, borders, key, decimalText(fallback)).trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// One call on the run sheet; a value the sheet refuses leaves it as it was.
template <typename Call>
void onSheet(Call call)
{
    try {
        call();
    } catch (const std::exception &) {
    }
}

} // namespace

PaneLayout::PaneLayout(frmMain &window) : m_window(window)
{
}

int PaneLayout::clientTopPixels() const
{
    const QWidget *menu = m_window.menuWidget();
    return shown(menu) ? menu->geometry().bottom() + 1 : 0;
}

PaneLayout::Client PaneLayout::client() const
{
    // The bars may have been switched a moment ago: their room is settled first.
    if (QLayout *frame = m_window.layout())
        frame->activate();
    const QWidget *w = &m_window;
    const int top = clientTopPixels();
    Client c;
    c.width = ui::Twips::fromPixelsX(m_window.width(), w);
    c.height = ui::Twips::fromPixelsY(m_window.height() - top, w);
    const int band = m_window.clientArea()->y() - top;
    c.toolBand = band > 0 ? double(whole(ui::Twips::fromPixelsY(band, w))) : 0.0;
    const QStatusBar *status = m_window.statusBar();
    c.statusShown = shown(status);
    c.statusHeight = ui::Twips::fromPixelsY(status->height(), w);
    // A hidden status bar keeps its last geometry: its top is where it would stand.
    c.statusTop = c.statusShown ? ui::Twips::fromPixelsY(status->y() - top, w)
                                : c.height - ui::Twips::fromPixelsY(status->sizeHint().height(), w);
    c.outerHeight = ui::Twips::fromPixelsY(m_window.frameGeometry().height(), w);
    return c;
}

float PaneLayout::defaultSplit() const
{
    return float(ui::Twips::fromPixelsY(m_window.frameGeometry().height(), &m_window) / 1.5);
}

QRectF &PaneLayout::place(QWidget *control)
{
    auto it = m_places.find(control);
    if (it == m_places.end()) {
        QRectF now;
        if (control && control->parentWidget() == m_window.clientArea()) {
            const QWidget *w = &m_window;
            const QRect g = control->geometry().translated(m_window.clientArea()->pos() - QPoint(0, clientTopPixels()));
            now = QRectF(ui::Twips::fromPixelsX(g.x(), w), ui::Twips::fromPixelsY(g.y(), w),
                         ui::Twips::fromPixelsX(g.width(), w), ui::Twips::fromPixelsY(g.height(), w));
        }
        it = m_places.insert(control, now);
    }
    return it.value();
}

QRectF PaneLayout::placeOf(const QWidget *control) const
{
    if (m_places.contains(control))
        return m_places.value(control);
    return const_cast<PaneLayout *>(this)->place(const_cast<QWidget *>(control));
}

void PaneLayout::setLeft(QWidget *control, double v)
{
    if (control)
        place(control).moveLeft(v);
}

void PaneLayout::setTop(QWidget *control, double v)
{
    if (control)
        place(control).moveTop(v);
}

void PaneLayout::setWidth(QWidget *control, double v)
{
    if (control && v >= 0)
        place(control).setWidth(v);
}

void PaneLayout::setHeight(QWidget *control, double v)
{
    if (control && v >= 0)
        place(control).setHeight(v);
}

void PaneLayout::apply()
{
    QWidget *container = m_window.clientArea();
    const QWidget *w = &m_window;
    // Client twips to container pixels: the container starts below the tool band.
    const QPoint origin = container->pos() - QPoint(0, clientTopPixels());
    for (auto it = m_places.cbegin(); it != m_places.cend(); ++it) {
        auto *control = const_cast<QWidget *>(it.key());
        if (!control || control->parentWidget() != container)
            continue;
        const QRectF &r = it.value();
        // Edges are rounded, not sizes, so that neighbours meet without a gap.
        const int x1 = int(std::lround(ui::Twips::toPixelsX(r.left(), w)));
        const int y1 = int(std::lround(ui::Twips::toPixelsY(r.top(), w)));
        const int x2 = int(std::lround(ui::Twips::toPixelsX(r.left() + r.width(), w)));
        const int y2 = int(std::lround(ui::Twips::toPixelsY(r.top() + r.height(), w)));
        control->setGeometry(QRect(QPoint(x1, y1) - origin, QSize(x2 - x1, y2 - y1)));
    }
}

// A modal form stands over its frozen caller: a line around it shows where
// it ends. The line lies inside the sheet's place, in the room the fitted
// width keeps beside the columns.
void PaneLayout::frameModalSheet(QWidget *run, bool modal)
{
    auto *frame = qobject_cast<QFrame *>(run);
    if (!frame)
        return;
    if (modal) {
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
    } else {
        frame->setFrameStyle(QFrame::NoFrame);
    }
}

void PaneLayout::placeRunSheet(double left, double width, double top, double height)
{
    QWidget *run = m_window.widgetOf(m_window.ctrDocument);
    sheet::F1Book &book = *m_window.ctrDocument;
    const clsModalForm &modal = Globals::ModalForm();
    const qint32 mode = modal.Mode();
    frameModalSheet(run, mode != 0);
    if (mode == 0) {
        setLeft(run, left);
        setWidth(run, width);
        setTop(run, top);
        setHeight(run, height);
        return;
    }
    const long w = whole(width);
    const long h = whole(height);
    if (!(mode & clsModalForm::vmAutoPosition)) {
        setLeft(run, left + w * double(modal.X0));
        setWidth(run, w * double(modal.x1 - modal.X0));
        setTop(run, top + h * double(modal.Y0));
        setHeight(run, h * double(modal.y1 - modal.Y0));
    } else {
        // Fitted to the form's cells and headings, centred, with a scroll bar
        // only in a direction the area is too small for.
        long across = 0;
        long down = 0;
        onSheet([&] {
            for (int col = book.MinCol(); col <= book.MaxCol(); ++col)
                across += book.ColWidthTwips(col);
            if (book.ShowRowHeading())
                across += book.HdrWidth();
        });
        onSheet([&] {
            for (int row = book.MinRow(); row <= book.MaxRow(); ++row)
                down += book.RowHeight(row);
            if (book.ShowColHeading())
                down += book.HdrHeight();
        });
        const bool wider = across > w;
        if (wider)
            across = w;
        onSheet([&] { book.setShowHScrollBar(wider); });
        setLeft(run, left + (w - across) / 2);
        setWidth(run, double(across) + 30);
        const bool higher = down > h;
        if (higher)
            down = h;
        onSheet([&] { book.setShowVScrollBar(higher); });
        setTop(run, top + (h - down) / 2);
        setHeight(run, double(down));
    }
    if (mode & clsModalForm::vmScrollBarOff) {
        onSheet([&] { book.setShowHScrollBar(false); });
        onSheet([&] { book.setShowVScrollBar(false); });
    }
}

float PaneLayout::SizeControls(float x)
{
    RedrawOff redrawOff(&m_window);
    if (x > 0) {
        ui::PerUserSettings::SaveSetting(appName, borders, QStringLiteral("vBorder"), decimalText(x));
    } else if (const auto stored = storedBorder(QStringLiteral("vBorder"), CurMenuWidth)) {
        x = *stored;
    }
    const Client c = client();
    frmMain &w = m_window;
    QWidget *design = w.widgetOf(w.ctrTemplate);
    QWidget *profile = w.widgetOf(w.ctrProfile);
    QWidget *popup = w.widgetOf(w.ctrPopup);
    QWidget *workField = w.WorkField();

    if (!shown(w.tvDocs) && !shown(w.tvDatabase) && !shown(w.tvProject)) {
        for (QWidget *control : Controls{w.tvProject, w.pProp, w.imgSplitter, w.tvDocs, w.tvDatabase})
            setWidth(control, 0);
        x = 0;
    } else {
        for (QWidget *control : Controls{w.tvDocs, w.tvProject, w.pProp, w.tvDatabase})
            setWidth(control, x);
        setWidth(w.imgSplitter, gripSize);
    }
    setLeft(w.imgSplitter, x);
    const double gripWidth = place(w.imgSplitter).width();
    const double areaLeft = place(w.imgSplitter).left() + gripWidth;
    const double areaWidth = c.width - (gripWidth + x);

    for (QWidget *control : Controls{design, profile, workField}) {
        setLeft(control, areaLeft);
        setWidth(control, areaWidth);
    }
    for (QWidget *control : Controls{popup, w.editorIfBuilt()}) {
        setLeft(control, place(profile).left());
        setWidth(control, place(profile).width());
    }

    const double T = c.toolBand;
    const double H = c.statusShown ? c.height - (c.statusHeight + T) : c.height - T;
    setHeight(w.tvDocs, H);
    setHeight(w.tvDatabase, H);
    for (QWidget *control : Controls{w.tvDocs, w.tvProject, design, profile, popup, w.editorIfBuilt(), w.tvDatabase, workField})
        setTop(control, T);
    setTop(w.imgSplitter, place(w.tvDocs).top());
    setHeight(w.imgSplitter, place(w.tvDocs).height());
    for (QWidget *control : Controls{design, profile, popup, w.editorIfBuilt()})
        setHeight(control, place(w.tvDocs).height());

    placeRunSheet(areaLeft, areaWidth, T, place(w.tvDocs).height());
    setHeight(workField, place(w.tvDatabase).height());
    apply();
    return x;
}

// The default split, two thirds down the window, leaves the property grid
// three rows in a window of common height, and a split dragged low leaves
// fewer: the splitter stands no lower than where the grid shows
// MinimumPropertyRows whole, unless that takes more than half the room
// under the explorer's top.
double PaneLayout::lowestSplit(double explorerTop, const Client &c) const
{
    constexpr int MinimumPropertyRows = 8;
    const double bottom = c.statusShown ? c.statusTop : c.height;
    const double room = bottom - explorerTop - gripSize;
    const double rows = ui::Twips::fromPixelsY(m_window.pProp->heightForRows(MinimumPropertyRows), &m_window);
    return bottom - gripSize - std::min(rows, room / 2);
}

float PaneLayout::SizeControls2(float y, bool noSave)
{
    RedrawOff redrawOff(&m_window);
    const Client c = client();
    if (!noSave) {
        if (y > 0) {
            // Only a split at or above the status bar is kept.
            if (y <= c.statusTop)
                ui::PerUserSettings::SaveSetting(appName, borders, QStringLiteral("hBorder"), decimalText(y));
            else
                y = defaultSplit();
        } else if (y == 0) {
            if (const auto stored = storedBorder(QStringLiteral("hBorder"), defaultSplit()))
                y = *stored;
        } else {
            y = defaultSplit();
        }
    }
    if (!m_window.isVisible())
        return y;

    frmMain &w = m_window;
    const double T = c.toolBand;
    setHeight(w.imgSplitter2, gripSize);
    const double explorerTop = place(w.tvProject).top();
    // The caller is given back the split asked for, which stays stored.
    const double top = noSave ? double(y) : std::min(double(y), lowestSplit(explorerTop, c));
    setHeight(w.tvProject, top - explorerTop);
    if (c.statusTop < top)
        setHeight(w.tvProject, c.statusTop - explorerTop);
    setTop(w.imgSplitter2, top);
    setHeight(w.pProp, c.height - (place(w.tvProject).height() + (c.statusShown ? c.statusHeight : 0) + T
                                   + place(w.imgSplitter2).height()));
    if (shown(w.tvProject)) {
        const QRectF explorer = place(w.tvProject);
        w.imgSplitter2->setVisible(true);
        setLeft(w.imgSplitter2, explorer.left());
        setWidth(w.imgSplitter2, explorer.width());
        setWidth(w.picSplitter2, explorer.width());
        setLeft(w.picSplitter2, explorer.left());
        setTop(w.pProp, place(w.imgSplitter2).top() + place(w.imgSplitter2).height());
        setLeft(w.pProp, explorer.left());
        setWidth(w.pProp, explorer.width());
        w.pProp->setVisible(true);
    } else {
        w.pProp->setVisible(false);
        w.imgSplitter2->setVisible(false);
        y = 0;
    }
    apply();
    return y;
}
