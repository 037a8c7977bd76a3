#pragma once

#include "sheet/F1BookListener.h"

#include <QObject>
#include <QPointer>

class frmMain;
namespace sheet {
class F1Book;
}

// The design sheet's in-cell edits and Delete key: a marker typed into a cell
// of the form's first sheet creates a field, an edited marker renames it, and
// every other edit is one undo step "Edit cell"; Delete removes the selected
// objects or the fields whose markers are selected. The edit's state lives on
// the main window (StartEdit, strOldNameField, flgRefreshNodeProject).
class DesignSheetEditing : public QObject, private sheet::F1BookListener {
    Q_OBJECT
public:
    explicit DesignSheetEditing(frmMain &window);
    ~DesignSheetEditing() override;

    // Whether an ended edit's text names a field: no "=" and both brackets.
    static bool namesField(const QString &editString);
    // Edit > Replace on the design sheet. On the form's sheet every marker
    // the replacement changed or made is taken as if typed into its cell:
    // the field is renamed or made, or the refusal is told and the cell gets
    // its former text back, so that no marker names a field the form lacks.
    static void replace(sheet::F1Book &sheet);

private:
    void startEdit(sheet::F1Book &sheet, QString &editString, int &cancel) override;
    void endEdit(sheet::F1Book &sheet, QString &editString, int &cancel) override;
    void keyDown(sheet::F1Book &sheet, int &keyCode, int shift) override;
    void keyUp(sheet::F1Book &sheet, int &keyCode, int shift) override;

    // The marker edit of a Form-sheet cell: left alone, refused (the edit is
    // discarded), a field made (created or renamed), or a creation the
    // workbook refused.
    enum class Outcome { Unchanged, Refused, Made, NotMade };
    Outcome fieldEdit(sheet::F1Book &sheet, const QString &name);
    // The same for the cell at range whose marker named old ("" for none).
    static Outcome markerEdit(const QString &old, const QString &name, const QString &range);

    frmMain &m_window;
    // Gone before this handler when the window closes.
    QPointer<sheet::F1Book> m_design;
};
