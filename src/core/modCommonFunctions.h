#pragma once

#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>

class QWidget;

// Small shared routines on texts, paths, files and keys. Paths use the
// platform's separator "/" where the original used "\".
namespace modCommonFunctions {

// The n-th token of text cut at delimiter: 0 gives the token count as text,
// negative n counts from the end (and wraps round past the first token).
QString GetToken(qint16 n, const QString &text, const QString &delimiter);
// Non-overlapping occurrences of find in text, left to right (0 for an empty
// find). Counted in 32 bits: a text may hold far more than 32767 of them.
qint32 CountOf(const QString &find, const QString &text);
QString ProperCase(const QString &text);
QString FlattenText(const QString &text);
// Folds runs of blanks into one; the caller's text receives the result too.
QString CollapseBlanks(QString &text);
QString AddBrackets(const QString &name);
QString RemoveBrackets(const QString &text);
bool HasBrackets(const QString &text);

QString FileNameOnly(const QString &path);
QString FolderOf(const QString &path);
QString DriveOf(const QString &path);
// True when the path names an existing file or folder; never throws.
bool FileExists(const QString &path);
// The installation's library folder for the program's own plugins (there is
// no Windows system folder here); no trailing separator.
QVariant SystemFolder();

// "_" + five letters A–Z + the last five digits of the centiseconds since
// midnight. isTaken, when given, is asked of each candidate and a fresh one is
// drawn while it answers true, so keys never clash in their collection.
QVariant NewKey(const std::function<bool(const QString &)> &isTaken = {});
// The same at a given time of day (for tests of the digit rule).
QString NewKeyAt(const QTime &time);

// Where SetStatusText puts its text: the main window's first status panel.
using StatusSink = std::function<void(const QString &)>;
void setStatusSink(StatusSink sink);
void SetStatusText(const QVariant &text);

// flag -1 (True): the window stays on top; anything else: an ordinary window
// again. Position and size are kept.
void SetTopMost(QWidget *window, qint16 &flag);

} // namespace modCommonFunctions

namespace sheet {
class F1Book;
}

// Cell-range texts ("$B$2:$D$9;$F$1"), sheet objects and the default names
// of forms and modules.
namespace modCommonFunctions {

// Column and row of the leading cell reference of a text; an empty text has
// no column (throws std::invalid_argument) and row 0.
int CellRefCol(const QString &ref);
int CellRefRow(const QString &ref);
QString RangeStartCell(const QString &range);
QString RangeEndCell(const QString &range);
int RangeStartRow(const QString &range);
int RangeStartCol(const QString &range);
int RangeEndRow(const QString &range);
int RangeEndCol(const QString &range);
// Cells of the rectangle from the range's first to its last cell.
int RangeCellCount(const QString &range);
bool RangeContains(int row, int col, const QString &range);

// The absolute A1 text of a cell as the design sheet writes it; "" on failure.
QString CellRef(int row, int col);
// The current form's field holding this run-sheet cell at a record position.
QString FieldNameAtCell(int row, int col);
// Removes a defined name from the current form's workbook; errors ignored.
void DeleteDefinedName(const QString &name);
// Adds a one-cell field "Field" + n on the design sheet's active cell when it is empty.
bool AddFieldAtCursor();
// MaxCol and MaxRow wide enough for the used cells and every object.
void FitUsedRange(sheet::F1Book &sheet);

// Object walks: the walk ends at the control's first failure.
int ObjCount(const sheet::F1Book &sheet);
int32_t LastObjID(const sheet::F1Book &sheet);
int32_t ObjIDByIndex(int n, const sheet::F1Book &sheet);
void ObjectsExtent(int &rowExtent, int &colExtent, const sheet::F1Book &sheet);
// True when an object of that type bears the type's default name for n.
bool ObjNameExists(int n, const sheet::F1Book &sheet, int type);
// The first free default name (and text) of buttons, check boxes and list boxes.
void SetDefaultObjName(int32_t id, sheet::F1Book &sheet, int type);
void HideSheetObjects();
void ShowSheetObjects();
// Deletes the run sheet's objects that belong to fields of more than one cell.
void DeleteFieldObjectCopies();

// "Form" + n (kind 1) or "Module" + n (kind 2), n = 1…200, free among the
// collection's items but its last one (the item being named); "" otherwise.
QString NewObjectName(int kind);
// Another loaded form than the current one has this name (without case) /
// this persistent key (exactly).
bool FormNameTaken(const QString &name);
// The same, comparing every form but the one with this runtime key.
bool FormNameTaken(const QString &name, const QString &exceptId);
bool FormKeyTaken(const QString &key);

} // namespace modCommonFunctions

namespace modCommonFunctions {

// The number a text starts with (sign, digits, one point), as VB's Val reads
// it; 0 when the text starts with none.
double LeadingValue(const QString &text);

// One step of a routine whose failing steps are skipped.
template <typename Action>
void skipOnError(Action &&action)
{
    try {
        action();
    } catch (...) {
    }
}

} // namespace modCommonFunctions
