#pragma once

#include "sheet/CellFormat.h"
#include "sheet/F1BookListener.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPair>

#include <optional>

class frmMain;
namespace sheet {
class F1Book;
}

// The main window follows the design sheet's selection: the format toolbar
// shows its font and alignment, the inspector its field or object, the
// project explorer its node. Also the right-click Edit menu, the gesture
// switches (options 26 and 27) by whether a field marker is involved, the
// Alt-drag format copy, and re-anchoring the fields when a recalculation
// starts.
class DesignSheetSelection : public QObject, private sheet::F1BookListener {
    Q_OBJECT
public:
    explicit DesignSheetSelection(frmMain &window);
    ~DesignSheetSelection() override;

    // The format toolbar's pressed states for the selection, by button key,
    // in the order they are set.
    static QList<QPair<QString, bool>> pressedStates(const sheet::F1Book &sheet);
    // A size in twentieths of a point as the size box shows it (10, 11.5).
    static QString pointsText(int twentieths);
    // The explorer key of a selected sheet object of the current form.
    static QString objectKey(const sheet::F1Book &sheet, const QString &form, int objId);
    // The format toolbar shows the font and alignment of the sheet's selection.
    static void showFormat(frmMain &window, const sheet::F1Book &sheet);

private:
    void selChange(sheet::F1Book &sheet) override;
    void objClick(sheet::F1Book &sheet, const QString &objName, int objId) override;
    void objValueChanged(sheet::F1Book &sheet, const QString &objName, int objId) override;
    void objListEvent(sheet::F1Book &sheet, const QString &objName, int objId) override;
    void rClick(sheet::F1Book &sheet, int row, int col) override;
    void mouseMove(sheet::F1Book &sheet, int button, int shift, double x, double y) override;
    void mouseDown(sheet::F1Book &sheet, int button, int shift, double x, double y) override;
    void mouseUp(sheet::F1Book &sheet, int button, int shift, double x, double y) override;
    void startRecalc(sheet::F1Book &sheet) override;

    void selectObject(sheet::F1Book &sheet, const QString &objName, int objId);
    // Selects the project explorer's node of a key; no node, nothing.
    void selectNode(const QString &key);
    void pasteAltFormat(sheet::F1Book &sheet);

    frmMain &m_window;
    // Gone before this handler when the window closes.
    QPointer<sheet::F1Book> m_design;
    std::optional<sheet::CellFormat> AltPressFormat;
    int AltPressRow = 0;
    int AltPressCol = 0;
    bool flgAltRelease = false;
    // A recalculation the handler itself causes does not start it again.
    bool m_inRecalcStart = false;
};
