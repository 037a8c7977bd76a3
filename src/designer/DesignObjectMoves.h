#pragma once

#include "sheet/F1BookListener.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>

class frmMain;
namespace sheet {
class F1Book;
}

// A move or a resize of sheet objects with the mouse on the design sheet is
// one undo step of its own, so that Undo puts the objects back where they
// were instead of undoing the step before (which may be their insertion).
// The objects' places are taken at the press and compared at the release.
class DesignObjectMoves : public QObject, private sheet::F1BookListener {
    Q_OBJECT
public:
    using Places = QHash<int32_t, QRectF>;

    explicit DesignObjectMoves(frmMain &window);
    ~DesignObjectMoves() override;

    // The objects of the sheet's current sheet by ID, each as its corners.
    static Places places(const sheet::F1Book &sheet);
    // The undo caption of what a drag did: "Size object" when an object's
    // size changed, "Move object" when objects only moved, "" when nothing did.
    static QString caption(const Places &before, const Places &after);

private:
    void mouseDown(sheet::F1Book &sheet, int button, int shift, double x, double y) override;
    void mouseUp(sheet::F1Book &sheet, int button, int shift, double x, double y) override;

    // Gone before this handler when the window closes.
    QPointer<sheet::F1Book> m_design;
    Places m_pressed;
};
