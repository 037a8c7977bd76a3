#pragma once

#include <QObject>

class frmMain;
class QMouseEvent;
class QWidget;

// The mouse on the two splitter grips: the vertical one between the left
// pane and the views (imgSplitter), the horizontal one between the project
// explorer and the property grid (imgSplitter2). While the button is held
// only a grey bar follows the mouse; the release lays the panes out once and
// stores the new border. Positions are in twips of the window's client area.
class Splitters : public QObject {
    Q_OBJECT
public:
    explicit Splitters(frmMain &window);

    bool SplitterDragging = false;
    bool Splitter2Dragging = false;

    void imgSplitter_MouseDown();
    // x, y: twips relative to the grip.
    void imgSplitter_MouseMove(double x);
    void imgSplitter_MouseUp();
    void imgSplitter2_MouseDown();
    void imgSplitter2_MouseMove(double y);
    void imgSplitter2_MouseUp();

    // Where the bars stand, in twips of the client area.
    double barLeft() const { return m_barLeft; }
    double barTop() const { return m_barTop; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts a bar's widget where its place in twips says.
    void placeBar(QWidget *bar, double left, double top, double width, double height);

    frmMain &m_window;
    double m_barLeft = 0;
    double m_barTop = 0;
    double m_barWidth = 0;
    double m_barHeight = 0;
};
