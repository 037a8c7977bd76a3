#pragma once

#include <QHash>
#include <QRectF>

class frmMain;
class QWidget;

// Places the main window's panes (SizeControls, SizeControls2). Positions
// and sizes are computed in twips of the window's client area (below the
// menu bar), kept here as the controls' places, and turned into pixels of
// the container between the tool band and the status bar only when a
// control is moved, so that what the window stores and reads back stays in
// twips. A size below 0 is refused by the control it is meant for and
// leaves that one size as it was.
class PaneLayout {
public:
    explicit PaneLayout(frmMain &window);

    float SizeControls(float x);
    float SizeControls2(float y, bool noSave);
    // A control's last place in twips of the client area; for a control never
    // placed, where it lies now.
    QRectF placeOf(const QWidget *control) const;
    bool isPlaced(const QWidget *control) const { return m_places.contains(control); }
    // The default top of the horizontal splitter: two thirds of the window's
    // outer height.
    float defaultSplit() const;

private:
    // The client area and the bars around the container, in twips.
    struct Client {
        double width = 0;
        double height = 0;
        double toolBand = 0;     // T: the tool band's height, 0 while hidden
        bool statusShown = false;
        double statusHeight = 0;
        double statusTop = 0;    // also while the status bar is hidden
        double outerHeight = 0;
    };
    Client client() const;
    int clientTopPixels() const;
    // The lowest top of the horizontal splitter that leaves the property grid
    // its minimum of rows.
    double lowestSplit(double explorerTop, const Client &c) const;

    QRectF &place(QWidget *control);
    void setLeft(QWidget *control, double v);
    void setTop(QWidget *control, double v);
    void setWidth(QWidget *control, double v);
    void setHeight(QWidget *control, double v);
    static void frameModalSheet(QWidget *run, bool modal);
    void placeRunSheet(double left, double width, double top, double height);
    // Moves the controls to their places.
    void apply();

    frmMain &m_window;
    QHash<const QWidget *, QRectF> m_places;
};
