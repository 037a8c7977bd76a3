#pragma once

#include "CellFormat.h"
#include "CellText.h"
#include "CellValue.h"
#include "F1BookListener.h"
#include "F1BookView.h"
#include "Workbook.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace sheet {

// Defines a Boolean sheet setting under the control's member name: get `Name()`, let `setName(v)`.
#define VELMO_SHEET_BOOL(Name)                                                   \
    bool Name() const { return setting(Setting::Name) != 0; }                    \
    void set##Name(bool on) { setSetting(Setting::Name, on ? 1 : 0); }
#define VELMO_SHEET_INT(Name)                                                    \
    int Name() const { return setting(Setting::Name); }                          \
    void set##Name(int value) { setSetting(Setting::Name, value); }

// The spreadsheet control: one object per sheet control of the program (the
// four sheets of the main window, the log sheet, each form's and each view's
// grid). It shows one workbook, possibly shared with other controls
// (AttachWorkbook), and offers the control's members under their names:
// a get is `Name(…)`, a let `setName(…, value)`, a method `Name(…)`.
// Rows, columns and sheets count from 1. Refused calls throw SheetError.
//
// State that belongs to the workbook (cells, formats, names, objects, page
// setup, options, protection, current sheet, selections) lives in Workbook;
// the control keeps only geometry, visibility, painting, the pending in-cell
// edit, the event switches and its listeners.
class F1Book : public QObject {
    Q_OBJECT

public:
    explicit F1Book(QObject *parent = nullptr);
    ~F1Book() override;

    // ---- workbook and sharing ---------------------------------------------
    Workbook &book() { return *m_book; }
    const Workbook &book() const { return *m_book; }
    std::shared_ptr<Workbook> bookPtr() const { return m_book; }
    sheet::WorkbookHandle WorkbookHandle() const { return m_book->handle(); }
    void AttachWorkbook(sheet::WorkbookHandle handle);
    void CopyWorkbook(sheet::WorkbookHandle handle);
    void InitTable();
    void setWorkbookTitle(const QString &title) { m_book->setTitle(title); }
    QString WorkbookTitle() const { return m_book->title(); }
    bool Modified() const { return m_book->isModified(); }
    void setModified(bool modified) { m_book->setModified(modified); }

    int Sheet() const { return m_book->currentSheet(); }
    void setSheet(int n);
    int ActiveSheet() const { return Sheet(); }
    void setActiveSheet(int n) { setSheet(n); }
    int SheetCount() const { return m_book->sheetCount(); }
    void setSheetCount(int count);
    QString SheetName(int n) const;
    void setSheetName(int n, const QString &name);

    // ---- cells of the current sheet / any sheet -----------------------------
    int Row() const;
    int Col() const;
    void setRow(int row);
    void setCol(int col);
    QString Text() const { return TextRC(Row(), Col()); }
    void setText(const QString &text) { setTextRC(Row(), Col(), text); }
    QString TextRC(int row, int col) const { return TextSRC(Sheet(), row, col); }
    void setTextRC(int row, int col, const QString &text) { setTextSRC(Sheet(), row, col, text); }
    QString CellTextRC(int row, int col) const { return TextRC(row, col); }
    void setCellTextRC(int row, int col, const QString &text) { setTextRC(row, col, text); }
    QString CellText274(int row, int col) const { return TextRC(row, col); }
    void setCellText274(int row, int col, const QString &text) { setTextRC(row, col, text); }
    QString CellText281(int row, int col) const { return TextRC(row, col); }
    void setCellText281(int row, int col, const QString &text) { setTextRC(row, col, text); }
    QString TextSRC(int sheetNo, int row, int col) const;
    void setTextSRC(int sheetNo, int row, int col, const QString &text);
    // The text as the user sees it: TextSRC with a number's decimal and
    // group separators the user's (QLocale()). TextSRC itself stays
    // locale-free for the program's own sheets and the files it writes.
    QString ShownTextSRC(int sheetNo, int row, int col) const;
    // The entry as the user types it again, a number written the user's
    // way: what the cell editor and the edit bar start with.
    QString TypedEntryRC(int row, int col) const;
    QString EntrySRC(int sheetNo, int row, int col) const;
    void setEntrySRC(int sheetNo, int row, int col, const QString &entry);
    QString EntryRC(int row, int col) const { return EntrySRC(Sheet(), row, col); }
    void setEntryRC(int row, int col, const QString &entry) { setEntrySRC(Sheet(), row, col, entry); }
    QString Entry() const { return EntryRC(Row(), Col()); }
    // Enters the value into every cell of every area of the selection, as if typed.
    void setEntry(const QString &entry);
    double Number() const { return NumberRC(Row(), Col()); }
    void setNumber(double value) { setNumberRC(Row(), Col(), value); }
    double NumberRC(int row, int col) const;
    void setNumberRC(int row, int col, double value);
    double NumberSRC(int sheetNo, int row, int col) const;
    void setNumberSRC(int sheetNo, int row, int col, double value);
    bool Logical() const { return LogicalRC(Row(), Col()); }
    void setLogical(bool value) { setLogicalRC(Row(), Col(), value); }
    bool LogicalRC(int row, int col) const;
    void setLogicalRC(int row, int col, bool value);
    QString Formula() const { return FormulaRC(Row(), Col()); }
    void setFormula(const QString &formula) { setFormulaRC(Row(), Col(), formula); }
    QString FormulaRC(int row, int col) const;
    void setFormulaRC(int row, int col, const QString &formula);
    QString FormattedText() const { return FormattedTextRC(Row(), Col()); }
    QString FormattedTextRC(int row, int col) const { return TextRC(row, col); }
    // Cell type: 0 empty, 1 number, 2 text, 3 Boolean, 4 error; negative for a formula giving
    // that type (-1 while it has not been computed).
    int Type() const { return TypeRC(Row(), Col()); }
    int TypeRC(int row, int col) const;
    CellValue ActiveCellValue() const;
    // An empty value clears the cell; other values are entered like typing.
    void setActiveCellValue(const CellValue &value);
    CellData cellData(int sheetNo, int row, int col) const;

    int LastRow() const;
    int LastCol() const;
    int SheetLastRow() const { return LastRow(); }
    int LastColForRow(int row) const;
    QString CellRefText(int row, int col, bool absolute) const;

    // ---- selection -------------------------------------------------------
    void SetActiveCell(int row, int col);
    void SetSelection(int r1, int c1, int r2, int c2);
    void AddSelection(int r1, int c1, int r2, int c2);
    QString Selection() const; // areas joined by ","
    void setSelection(const QString &rangeText);
    int SelectionCount() const;
    CellArea SelectionEx(int k) const;
    void GetSelection(int k, int &r1, int &c1, int &r2, int &c2) const;
    void GetActiveCell(int &row, int &col) const;
    int SelStartRow() const { return SelectionEx(0).r1; }
    int SelStartCol() const { return SelectionEx(0).c1; }
    int SelEndRow() const { return SelectionEx(0).r2; }
    int SelEndCol() const { return SelectionEx(0).c2; }
    void SetHdrSelection(bool corner, bool rows, bool cols);
    // Selects areas with the active cell where given (the view's extending selections).
    void SelectAreas(const AreaList &areas, int activeRow, int activeCol);
    void GetHdrSelection(bool &corner, bool &rows, bool &cols) const;
    bool SelHdrTopLeft() const { return m_hdrCorner; }
    void setSelHdrTopLeft(bool on) { SetHdrSelection(on, m_hdrRows, m_hdrCols); }
    bool SelHdrRow() const { return m_hdrRows; }
    void setSelHdrRow(bool on) { SetHdrSelection(m_hdrCorner, on, m_hdrCols); }
    bool SelHdrCol() const { return m_hdrCols; }
    void setSelHdrCol(bool on) { SetHdrSelection(m_hdrCorner, m_hdrRows, on); }
    // Text of the heading corner above the row headings.
    QString TopLeftText() const { return m_topLeftText; }
    void setTopLeftText(const QString &text) { m_topLeftText = text; }
    // Scrolls so that the last used cell shows.
    void ScrollToLastRC();
    // Whether a block of cells / an object lies in the shown part of the control.
    bool RangeShown(int r1, int c1, int r2, int c2) const;
    bool ObjPosShown(int32_t id) const;
    void ShowActiveCell();

    // ---- ranges ----------------------------------------------------------
    void ClearRange(int r1, int c1, int r2, int c2, int kind);
    void InsertRange(int r1, int c1, int r2, int c2, int kind);
    void DeleteRange(int r1, int c1, int r2, int c2, int kind);
    void EditInsert(int kind);
    void EditDelete(int kind);
    void EditClear(int kind);
    void CopySheetRange(int dstSheet, int dr1, int dc1, int dr2, int dc2, sheet::WorkbookHandle src, int srcSheet,
                        int sr1, int sc1, int sr2, int sc2);
    void CopyRange(int dr1, int dc1, int dr2, int dc2, sheet::WorkbookHandle src, int sr1, int sc1, int sr2, int sc2);
    void MoveRange(int r1, int c1, int r2, int c2, int rowOffset, int colOffset);
    // Repeats the block r1:c1..r2:c2 over the cells below it down to `toRow`,
    // or (toRow 0) over the cells to its right up to `toCol`: contents, formats,
    // formulas with their relative references moved (the fill handle's drag).
    void FillRange(int r1, int c1, int r2, int c2, int toRow, int toCol);
    // Sorts the rows (byRows) or columns of a range by up to three keys
    // (key = column or row number, negative = descending).
    void Sort(int r1, int c1, int r2, int c2, bool byRows, const QList<int> &keys);
    void Sort3(int r1, int c1, int r2, int c2, bool byRows, int key1, int key2, int key3);
    // Searches the rectangle for cells whose text contains `text` (case-insensitive;
    // flag 1 whole cell, 4 match case), raising findHit once per hit before it
    // returns; the result is the number of hits reported.
    int FindEx(const QString &text, int unused, int r1, int c1, int r2, int c2, int flags);

    // Copies the first row (column) of each selected area over the rest of it.
    void EditCopyDown();
    void EditCopyRight();
    // Replaces `find` by `replaceWith` in the text cells of the rectangle
    // (flags as FindEx); the number of cells changed.
    int Replace(const QString &find, const QString &replaceWith, int r1, int c1, int r2, int c2, int flags);
    // The shown texts of a block, cells joined by tabs, rows ended by CR LF
    // (the last row without); `valuesOnly` gives entries instead of shown texts.
    QString GetTabbedTextEx(int r1, int c1, int r2, int c2, bool valuesOnly) const;
    // Enters tab-separated text from (row, col); rows and cols receive the block's size.
    void SetTabbedText(int row, int col, int &rows, int &cols, bool valuesOnly, const QString &text);
    // Snapshot transactions of the shown workbook.
    void TransactStart();
    void TransactCommit();
    void TransactRollback();

    // ---- clipboard -------------------------------------------------------
    void EditCopy();
    void EditCut();
    void EditPaste();
    void EditPasteSpecial(int what, int operation);
    void EditPasteValues();
    // A control acting for the user (the design sheet) also puts copied cells
    // on the system clipboard as tab-separated text.
    void setUserClipboard(bool on) { m_userClipboard = on; }
    bool userClipboard() const { return m_userClipboard; }

    // ---- defined names -----------------------------------------------------
    QString DefinedName(const QString &name) const; // throws when there is no such name
    std::optional<QString> tryDefinedName(const QString &name) const;
    void setDefinedName(const QString &name, const QString &rangeText);
    int DefinedNameCount() const;
    QString DefinedNameByIndex(int i) const;
    void RemoveDefinedName(const QString &name);

    // ---- formats -----------------------------------------------------------
    CellFormat GetCellFormat() const;
    void SetCellFormat(const CellFormat &format);
    QString FontName() const { return activeFormat().fontName; }
    void setFontName(const QString &name);
    int FontSize() const { return activeFormat().fontSizeTwips; } // twentieths of a point
    void setFontSize(double points);
    bool FontBold() const { return activeFormat().bold; }
    void setFontBold(bool on);
    bool FontItalic() const { return activeFormat().italic; }
    void setFontItalic(bool on);
    bool FontUnderline() const { return activeFormat().underline; }
    void setFontUnderline(bool on);
    bool FontStrikeOut() const { return activeFormat().strikeOut; }
    void setFontStrikeOut(bool on);
    ColorRef FontColor() const { return activeFormat().fontColor; }
    void setFontColor(ColorRef color);
    int FontCharSet() const { return activeFormat().fontCharSet; }
    void setFontCharSet(int charSet);
    void SetFont(const QString &name, double points, bool bold, bool italic, bool underline, bool strikeOut,
                 ColorRef color);
    // The workbook's default format: what cells without a format of their own
    // show. SetDefaultFont changes its font (the Default Font dialog).
    CellFormat DefaultFormat() const;
    void SetDefaultFont(const QString &name, double points, bool bold, bool italic, bool underline, bool strikeOut,
                        ColorRef color);
    void GetFontEx(QString &name, int &charSet, int &sizeTwips, bool &bold, bool &italic, bool &underline,
                   bool &strikeOut, ColorRef &color) const;
    int HAlign() const { return activeFormat().alignHorizontal; }
    void setHAlign(int align);
    int VAlign() const { return activeFormat().alignVertical; }
    void setVAlign(int align);
    bool WordWrap() const { return activeFormat().wordWrap; }
    void setWordWrap(bool on);
    void SetAlignment(int hAlign, bool wordWrap, int vAlign);
    void GetAlignment(int &hAlign, bool &wordWrap, int &vAlign) const;
    QString NumberFormat() const { return activeFormat().numberFormat; }
    void setNumberFormat(const QString &format);
    void FormatCurrency0() { setNumberFormat(QStringLiteral("$#,##0_);($#,##0)")); }
    void FormatCurrency2() { setNumberFormat(QStringLiteral("$#,##0.00_);($#,##0.00)")); }
    void FormatFixed() { setNumberFormat(QStringLiteral("0")); }
    void FormatFixed2() { setNumberFormat(QStringLiteral("0.00")); }
    void FormatFraction() { setNumberFormat(QStringLiteral("# ?/?")); }
    void FormatGeneral() { setNumberFormat(QStringLiteral("General")); }
    void FormatHmmampm() { setNumberFormat(QStringLiteral("h:mm AM/PM")); }
    void FormatMdyy() { setNumberFormat(QStringLiteral("m/d/yy")); }
    void FormatPercent() { setNumberFormat(QStringLiteral("0%")); }
    void FormatScientific() { setNumberFormat(QStringLiteral("0.00E+00")); }
    void SetPattern(int pattern, ColorRef fg, ColorRef bg);
    void GetPattern(int &pattern, ColorRef &fg, ColorRef &bg) const;
    // Outline style / colour -1 = unchanged; edge styles -1 = unchanged.
    void SetBorder(int outline, int left, int right, int top, int bottom, int shade, qint64 outlineColor,
                   qint64 colorLeft, qint64 colorRight, qint64 colorTop, qint64 colorBottom);
    void GetBorder(int &left, int &right, int &top, int &bottom, int &shade, ColorRef &colorLeft,
                   ColorRef &colorRight, ColorRef &colorTop, ColorRef &colorBottom) const;
    void SetProtection(bool locked, bool hidden);
    void GetProtection(bool &locked, bool &hidden) const;
    void SetValidationRule(const QString &rule, const QString &text);
    void GetValidationRule(QString &rule, QString &text) const;
    bool EnableProtection() const { return m_book->isProtected(); }
    void setEnableProtection(bool on) { m_book->setProtected(on); }

    // ---- rows and columns ----------------------------------------------------
    int RowHeight(int row) const; // twips
    void setRowHeight(int row, int twips);
    void SetRowHeight(int r1, int r2, int twips, bool defaultHeight);
    void SetRowHeightAuto(int r1, int c1, int r2, int c2, bool flag);
    int ColWidth(int col) const; // 1/256 of a character
    void setColWidth(int col, int width);
    int ColWidthTwips(int col) const;
    void SetColWidth(int c1, int c2, int width, bool defaultWidth);
    void SetColWidthTwips(int c1, int c2, int twips, bool defaultWidth);
    void SetColWidthAuto(int r1, int c1, int r2, int c2, bool flag);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    void SetRowHidden(int r1, int r2, bool hidden);
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    void SetColHidden(int c1, int c2, bool hidden);
    QString RowText(int row) const;
    void setRowText(int row, const QString &text);
    // The row headings of sheet n (row to text), and its last row that holds
    // content or a heading (headings may stand on empty rows).
    const QMap<int, QString> &RowTexts(int sheetNo) const;
    int LastHeadedRow(int sheetNo) const;
    QString ColText(int col) const;
    void setColText(int col, const QString &text);
    int TwipsToRow(int y) const;
    int TwipsToCol(int x) const;
    void TwipsToRC(int x, int y, int &row, int &col) const;
    void ObjPosToScreen(double x1, double y1, double x2, double y2, int &x, int &y, int &cx, int &cy,
                        int &shown) const;

    // ---- page setup ---------------------------------------------------------
    QString PrintHeader() const;
    void setPrintHeader(const QString &text);
    QString PrintFooter() const;
    void setPrintFooter(const QString &text);
    QString PrintArea() const;
    void setPrintArea(const QString &rangeText);
    void SetPrintAreaFromSelection();
    QString PrintTitles() const;
    void setPrintTitles(const QString &rangeText);
    double PrintLeftMargin() const { return page().leftMargin; }
    void setPrintLeftMargin(double v) { editPage().leftMargin = v; }
    double PrintRightMargin() const { return page().rightMargin; }
    void setPrintRightMargin(double v) { editPage().rightMargin = v; }
    double PrintTopMargin() const { return page().topMargin; }
    void setPrintTopMargin(double v) { editPage().topMargin = v; }
    double PrintBottomMargin() const { return page().bottomMargin; }
    void setPrintBottomMargin(double v) { editPage().bottomMargin = v; }
    double PrintHeaderMargin() const { return page().headerMargin; }
    void setPrintHeaderMargin(double v) { editPage().headerMargin = v; }
    double PrintFooterMargin() const { return page().footerMargin; }
    void setPrintFooterMargin(double v) { editPage().footerMargin = v; }
    // Numbered margins: 42 left, 43 right, 44 top, 45 bottom, 1311 header, 1312 footer.
    double PrintMargin(int number) const;
    void setPrintMargin(int number, double inches);
    void AddRowPageBreak(int row);
    void AddColPageBreak(int col);
    void AddPageBreak();
    void RemoveRowPageBreak(int row);
    void RemoveColPageBreak(int col);
    void RemovePageBreak();
    int NextRowPageBreak(int row) const;
    int NextColPageBreak(int col) const;
    void SetPrintScale(int scale, bool fitToPage, int fitHPages, int fitVPages);
    void GetPrintScale(int &scale, bool &fitToPage, int &fitHPages, int &fitVPages) const;

    // ---- sheet settings (named) ---------------------------------------------
    int setting(Setting s) const;
    void setSetting(Setting s, int value);
    VELMO_SHEET_BOOL(ShowGridLines)
    VELMO_SHEET_BOOL(ShowColHeading)
    VELMO_SHEET_BOOL(ShowRowHeading)
    VELMO_SHEET_BOOL(ShowZeroValues)
    VELMO_SHEET_BOOL(ShowEditBar)
    VELMO_SHEET_BOOL(ShowEditBarCellRef)
    VELMO_SHEET_BOOL(ShowHScrollBar)
    VELMO_SHEET_BOOL(ShowVScrollBar)
    VELMO_SHEET_INT(ShowSelections)
    VELMO_SHEET_BOOL(ShowTabs)
    VELMO_SHEET_BOOL(ShowFormulas)
    VELMO_SHEET_BOOL(ShowTypeMarkers)
    VELMO_SHEET_BOOL(ShowLockedCellsError)
    VELMO_SHEET_BOOL(AllowSelections)
    VELMO_SHEET_BOOL(AllowFormulas)
    VELMO_SHEET_BOOL(AllowEditHeaders)
    VELMO_SHEET_BOOL(AllowFillRange)
    VELMO_SHEET_BOOL(AllowMoveRange)
    VELMO_SHEET_BOOL(AllowDelete)
    VELMO_SHEET_BOOL(AllowArrows)
    VELMO_SHEET_BOOL(AllowAutoFill)
    VELMO_SHEET_BOOL(AllowCellTextDlg)
    VELMO_SHEET_BOOL(AllowFormatByEntry)
    VELMO_SHEET_BOOL(AllowInCellEditing)
    VELMO_SHEET_BOOL(AllowObjSelections)
    VELMO_SHEET_BOOL(AllowResize)
    VELMO_SHEET_BOOL(EnterMovesDown)
    VELMO_SHEET_BOOL(AutoRecalc)
    VELMO_SHEET_BOOL(RowMode)
    VELMO_SHEET_INT(BackColor)
    int ViewScale() const { return setting(Setting::ViewScale); }
    void setViewScale(int percent);
    VELMO_SHEET_INT(MinRow)
    VELMO_SHEET_INT(MinCol)
    int MaxRow() const { return setting(Setting::MaxRow); }
    void setMaxRow(int row);
    int MaxCol() const { return setting(Setting::MaxCol); }
    void setMaxCol(int col);
    VELMO_SHEET_INT(FixedRow)
    VELMO_SHEET_INT(FixedCol)
    VELMO_SHEET_INT(FixedRows)
    VELMO_SHEET_INT(FixedCols)
    VELMO_SHEET_INT(HdrWidth)
    VELMO_SHEET_INT(HdrHeight)
    VELMO_SHEET_INT(ColWidthUnits)
    VELMO_SHEET_INT(MousePointer)
    VELMO_SHEET_INT(TopRow)
    VELMO_SHEET_INT(LeftCol)
    VELMO_SHEET_BOOL(PrintGridLines)
    VELMO_SHEET_BOOL(PrintColHeading)
    VELMO_SHEET_BOOL(PrintRowHeading)
    VELMO_SHEET_BOOL(PrintLandscape)
    VELMO_SHEET_BOOL(PrintHCenter)
    VELMO_SHEET_BOOL(PrintVCenter)
    VELMO_SHEET_INT(PrintCopies)
    VELMO_SHEET_INT(PrintScale)
    VELMO_SHEET_BOOL(PrintScaleFitToPage)
    VELMO_SHEET_INT(PrintScaleFitHPages)
    VELMO_SHEET_INT(PrintScaleFitVPages)
    VELMO_SHEET_BOOL(PrintNoColor)
    VELMO_SHEET_BOOL(PrintLeftToRight)

    // ---- numbered members ----------------------------------------------------
    // SheetOptionN of the current sheet, stored per sheet. 54 is DoEndEdit, 26
    // and 27 the gesture switches below (control switches, never stored); 14 is ShowGridLines, 35 PrintGridLines, 60
    // PrintColHeading, 72 AllowResize, 80 PrintLandscape and 109 ShowTabs
    // (0 hidden, 1 shown); 23 the selection frame: on always shown
    // (ShowSelections 1), off only while the sheet has the focus (2).
    int SheetOption(int number) const;
    static constexpr int SelectionFrameOption = 23;
    // SheetOption26: off while the selection holds something a drag could
    // destroy (the designer's field markers); drag-move and drag-fill of the
    // selection are refused then.
    static constexpr int RangeGesturesOption = 26;
    bool rangeGesturesAllowed() const;
    // SheetOption27: off while a drag could copy a field marker; on, a
    // selection dragged by its border with Ctrl held is copied, not moved.
    static constexpr int CopyDragOption = 27;
    bool copyDragAllowed() const { return m_copyDrag; }
    void setSheetOption(int number, int value);
    // SheetCallN: 149 EndEdit; 176 leave any shared workbook for a fresh one;
    // 210 commit the pending edit without events; 248 delete `count` sheets from
    // `first` (the last sheet stays, emptied); 1458 load a worksheet-function library.
    void SheetCall149() { EndEdit(); }
    void SheetCall176();
    void SheetCall210();
    void SheetCall248(int first, int count);
    bool SheetCall1458(const QString &library, bool load);

    // ---- sheet objects -------------------------------------------------------
    int32_t ObjCreate(int kind, double x1, double y1, double x2, double y2);
    std::optional<int32_t> firstObjectId() const;
    std::optional<int32_t> nextObjectId(int32_t id) const;
    int32_t ObjFirstID() const; // throws at the end of the walk
    int32_t ObjNextID(int32_t id) const;
    int ObjGetType(int32_t id) const; // 0 when no object has the ID
    int32_t ObjNameToID(const QString &name) const; // 0 when none
    QString ObjName(int32_t id) const;
    void setObjName(int32_t id, const QString &name);
    QString ObjText(int32_t id) const;
    void setObjText(int32_t id, const QString &text);
    int ObjValue(int32_t id) const;
    // Sets the value and writes the linked cell, as a click would, but tells
    // no listener: a value set by the program is no user's change.
    void setObjValue(int32_t id, int value);
    bool ObjVisible(int32_t id) const;
    void setObjVisible(int32_t id, bool visible);
    void ObjGetPos(int32_t id, double &x1, double &y1, double &x2, double &y2) const;
    void ObjSetPos(int32_t id, double x1, double y1, double x2, double y2);
    void ObjGetCell(int32_t id, int &type, int &row, int &col) const;
    void ObjSetCell(int32_t id, int type, int row, int col);
    int ObjCellType(int32_t id) const;
    void setObjCellType(int32_t id, int type);
    int ObjCellRow(int32_t id) const;
    void setObjCellRow(int32_t id, int row);
    int ObjCellCol(int32_t id) const;
    void setObjCellCol(int32_t id, int col);
    void ObjAddItem(int32_t id, const QString &text);
    void ObjInsertItem(int32_t id, int itemNo, const QString &text);
    void ObjDeleteItem(int32_t id, int itemNo);
    int ObjGetItemCount(int32_t id) const;
    QString ObjItem(int32_t id, int itemNo) const;
    void setObjItem(int32_t id, int itemNo, const QString &text);
    QString ObjItems(int32_t id) const; // items joined by CR LF
    void setObjItems(int32_t id, const QString &items);
    void ObjSetSelection(int32_t id);
    void ObjAddSelection(int32_t id);
    int32_t ObjGetSelection(int n) const; // 0 when none
    int32_t ObjSelection(int n) const { return ObjGetSelection(n); }
    int ObjGetSelectionCount() const;
    void ObjBringToFront();
    void ObjSendToBack();
    int ObjPatternStyle(int32_t id) const;
    void setObjPatternStyle(int32_t id, int style);
    ColorRef ObjPatternFG(int32_t id) const;
    void setObjPatternFG(int32_t id, ColorRef color);
    ColorRef ObjPatternBG(int32_t id) const;
    void setObjPatternBG(int32_t id, ColorRef color);
    // Deletes objects by ID without touching any cell.
    void deleteObject(int32_t id);
    // The chart's data range, "[Sheet!]$A$1:$B$2"; false when the text is refused.
    bool ObjSetChartRange(int32_t id, const QString &rangeText);
    QString ObjChartRange(int32_t id) const;
    // The image a picture (kind 11) shows: image file data in a format Qt reads
    // (PNG, JPEG, BMP …), kept in the workbook; empty data removes the image.
    // Data that is no readable image, or an object of another kind, is refused.
    void ObjSetPicture(int32_t id, const QByteArray &imageData);
    QByteArray ObjGetPicture(int32_t id) const;
    // The live behaviour of a check box or list box: sets the value, writes
    // the linked cell and raises objValueChanged (list boxes also objListEvent).
    void userSetObjValue(int32_t id, int value);

    // ---- editing (the in-cell editor) ------------------------------------------
    // Opens an in-cell edit of the active cell; start-of-edit may refuse it.
    bool StartEdit(const QString &initialText = QString());
    bool isEditing() const { return m_editing; }
    QString editText() const { return m_editText; }
    void setEditText(const QString &text) { m_editText = text; }
    void EndEdit();
    void CancelEdit();
    // Whether the edit ended last was written into its cell: false when it
    // was cancelled, an end-of-edit handler refused it, its validation rule
    // failed, or writing it failed.
    bool lastEditWritten() const { return m_lastEditWritten; }
    bool DoEndEdit() const { return m_doEndEdit; }
    void setDoEndEdit(bool on) { m_doEndEdit = on; }
    bool DoSelChange() const { return m_doSelChange; }
    void setDoSelChange(bool on) { m_doSelChange = on; }

    // ---- files and images -------------------------------------------------------
    // Type 12: the native format. Other types go to a registered file handler.
    void Read(const QString &path, int type);
    // Reads a native file and returns it as a blob for ReadFromBlob, which
    // spares writing the workbook just read out again.
    QByteArray ReadKeepingBlob(const QString &path);
    // Shows a workbook read aside (a file checked before anything was reset)
    // as Read shows the file it reads, without reading it again; `staged` is
    // left empty.
    void ReadFrom(Workbook &staged);
    void Write(const QString &path, int type);
    // Writes a native file and returns what was written as a blob, which
    // spares capturing the workbook just written once more.
    QByteArray WriteKeepingBlob(const QString &path);
    void WriteToBlob(QByteArray &blob, int reservedBytes = 0) const;
    void ReadFromBlob(const QByteArray &blob, int reserved = 0);
    using FileReader = std::function<void(Workbook &book, const QString &path)>;
    using FileWriter = std::function<void(const Workbook &book, int sheetNo, const QString &path)>;
    static void registerFileType(int type, FileReader reader, FileWriter writer);

    // ---- control state ------------------------------------------------------------
    int Left() const { return m_left; }
    void setLeft(int twips);
    int Top() const { return m_top; }
    void setTop(int twips);
    int Width() const { return m_width; }
    void setWidth(int twips);
    int Height() const { return m_height; }
    void setHeight(int twips);
    // The view was placed by someone else (a Qt layout): records where it now
    // stands, in twips, without moving it again.
    void noteGeometry(int left, int top, int width, int height);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool PaintEnabled() const { return m_paintEnabled; }
    void setPaintEnabled(bool enabled);
    QString AppName() const { return m_appName; }
    void setAppName(const QString &name) { m_appName = name; }
    bool formatPainting() const { return m_formatPainting; }
    void setFormatPainting(bool on) { m_formatPainting = on; }
    void SetFocus();
    // One key press on the shown sheet, as if typed (key down, the key's action,
    // key up), by virtual-key code and 1/2/4 shift mask: how the program hands
    // the sheet an Enter instead of sending keystrokes to the active window.
    // Nothing happens without a view.
    void SendKey(int virtualKey, int shift = 0);
    // A transient frame over a block of cells (the design sheet's drop target),
    // drawn by the view and never stored; ClearMark removes it.
    void MarkArea(int r1, int c1, int r2, int c2, ColorRef color);
    void ClearMark();
    void Refresh();
    void AfterEditRefresh() { Refresh(); }
    void Recalc();
    void showDialog(F1BookDialog dialog, int argument = 0);
    void ChartDlg() { showDialog(F1BookDialog::ChartDlg); }
    void ColWidthDlg() { showDialog(F1BookDialog::ColWidthDlg); }
    void ColorPaletteDlg() { showDialog(F1BookDialog::ColorPaletteDlg); }
    void DefaultFontDlg() { showDialog(F1BookDialog::DefaultFontDlg); }
    void DefineNameDlg() { showDialog(F1BookDialog::DefineNameDlg); }
    void EditDeleteDlg() { showDialog(F1BookDialog::EditDeleteDlg); }
    void EditInsertDlg() { showDialog(F1BookDialog::EditInsertDlg); }
    void FindDlg() { showDialog(F1BookDialog::FindDlg); }
    void ReplaceDlg() { showDialog(F1BookDialog::ReplaceDlg); }
    void GotoDlg() { showDialog(F1BookDialog::GotoDlg); }
    void PasteSpecialDlg() { showDialog(F1BookDialog::PasteSpecialDlg); }
    void FormatCellsDlg(int pageMask) { showDialog(F1BookDialog::FormatCellsDlg, pageMask); }
    void RowHeightDlg() { showDialog(F1BookDialog::RowHeightDlg); }
    void SortDlg() { showDialog(F1BookDialog::SortDlg); }
    void PageSetupDlg() { showDialog(F1BookDialog::PageSetupDlg); }
    void FilePageSetupDlg() { PageSetupDlg(); }
    void FilePrintSetupDlg() { showDialog(F1BookDialog::FilePrintSetupDlg); }
    void FilePrintPreview() { showDialog(F1BookDialog::FilePrintPreview); }
    // Prints the current sheet, with the print dialog when asked; false when it was cancelled.
    bool FilePrint(bool showDialog = false);
    // Draws page `page` (from 1) of the current sheet into the painter's
    // rectangle, as large as fits; returns the page count.
    int PreviewPage(QPainter &painter, const QRectF &target, int page) const;

    // ---- view and listeners ---------------------------------------------------------
    void setView(F1BookView *view);
    F1BookView *view() const { return m_view; }
    void addListener(F1BookListener *listener);
    void removeListener(F1BookListener *listener);
    // Raising for the view (user actions) and for the control's own calls.
    void raise(const std::function<void(F1BookListener &)> &call);
    void raiseSelChange();

signals:
    // The control now shows another workbook (AttachWorkbook, SheetCall 176).
    void workbookReplaced();
    // An in-cell edit was opened, committed or abandoned (by the user or by code).
    void editStateChanged();

private:
    sheet::Sheet &current() { return m_book->current(); }
    const sheet::Sheet &current() const { return m_book->current(); }
    sheet::Sheet &sheetAt(int n) { return m_book->sheet(n); }
    const sheet::Sheet &sheetAt(int n) const { return m_book->sheet(n); }
    void checkCell(int row, int col) const;
    void checkWritable(int sheetNo, int row, int col) const;
    void writeContent(int sheetNo, int row, int col, const CellValue &value, const QString &formula = QString());
    void enterText(int sheetNo, int row, int col, const QString &entry);
    void enterParsed(int sheetNo, int row, int col, const CellText::Entry &entry);
    const CellFormat &activeFormat() const;
    void applyFormat(const std::function<void(CellFormat &)> &change);
    const PageSetup &page() const { return current().page; }
    PageSetup &editPage();
    SheetObject &object(int32_t id);
    const SheetObject &object(int32_t id) const;
    void setSelectionAreas(const AreaList &areas, int activeRow, int activeCol);
    void writeLinkedCell(const SheetObject &o);
    void commitEdit(bool raiseEvents);
    // Writes an ended edit's text to the active cell, through its validation rule.
    void storeEdit(const QString &text);
    std::shared_ptr<Workbook> bookFor(sheet::WorkbookHandle handle) const;
    void showBook(std::shared_ptr<Workbook> book);

    std::shared_ptr<Workbook> m_book;
    F1BookView *m_view = nullptr;
    QList<F1BookListener *> m_listeners;
    int m_left = 0, m_top = 0, m_width = 4800, m_height = 3600;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_paintEnabled = true;
    bool m_doEndEdit = true;
    bool m_doSelChange = true;
    bool m_userClipboard = false;
    bool m_rangeGestures = true;
    bool m_copyDrag = true;
    // The text of an edit whose end-of-edit handlers are running; null otherwise.
    QString *m_pendingEdit = nullptr;
    bool m_formatPainting = false;
    bool m_editing = false;
    bool m_lastEditWritten = false;
    bool m_hdrCorner = false, m_hdrRows = false, m_hdrCols = false;
    QString m_topLeftText;
    std::shared_ptr<Workbook> m_transaction; // snapshot of TransactStart
    QList<QMetaObject::Connection> m_bookConnections;
    QString m_editText;
    QString m_appName;
};

#undef VELMO_SHEET_BOOL
#undef VELMO_SHEET_INT

} // namespace sheet
