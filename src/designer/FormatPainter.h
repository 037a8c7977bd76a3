#pragma once

#include "sheet/F1BookListener.h"
#include "sheet/SheetClipboard.h"

#include <QObject>
#include <QPointer>

namespace sheet {
class F1Book;
}

// Copy Cell Format on the design sheet: the selection's formats are taken
// when painting goes on; the user's next selection receives them (one undo
// step "Paint mode") and painting goes off; Esc ends it without painting.
// The formats are kept apart, so the clipboard the user copied stays.
class FormatPainter : public QObject, private sheet::F1BookListener {
    Q_OBJECT
public:
    FormatPainter(sheet::F1Book &design, QObject *parent);
    ~FormatPainter() override;

    // Takes the selection's formats and turns painting on.
    void start();

private:
    void selChange(sheet::F1Book &sheet) override;
    void keyDown(sheet::F1Book &sheet, int &keyCode, int shift) override;

    QPointer<sheet::F1Book> m_design;
    sheet::SheetClipboard m_formats;
};
