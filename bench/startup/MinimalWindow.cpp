// The baseline of the start-up benchmark: the least a Qt program does to put
// a main window on screen (a menu bar, a tool bar, a status bar and a central
// widget), with the same first-paint marker as velmo.

#include "app/FirstPaintMarker.h"
#include "ui/LocaleFreeNumbers.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::useLocaleFreeNumbers();
    FirstPaintMarker::installIfAsked(app);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Open"));
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal"), &window));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
