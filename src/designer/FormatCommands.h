#pragma once

class frmMain;

// The design-mode Format menu: cell formats, rows and columns, frozen panes,
// page breaks, the form's background colour, the palette, the default font
// and the Object submenu (ObjectCommands). Every command acts on the design
// sheet alone and ends with an undo snapshot of the current form.
namespace FormatCommands {
// Adds the items to the Format menu, each named after its item, and connects them.
void build(frmMain &window);
// Opening the menu: the Object submenu only while the form's own sheet is shown.
void mnpFormat_Click(frmMain &window);

void Cells(frmMain &window);
void Cells3D();
void RowInsert(frmMain &window);
void RowDelete(frmMain &window);
void RowHeight(frmMain &window);
void RowHide(frmMain &window, bool hidden);
void ColumnInsert(frmMain &window);
void ColumnDelete(frmMain &window);
void ColumnWidth(frmMain &window);
void ColumnHide(frmMain &window, bool hidden);
void ColumnAutoFit(frmMain &window);
void FreezePane(frmMain &window);
void PageBreak(frmMain &window);
void SetBackColor(frmMain &window);
void SetPalette(frmMain &window);
void DefaultFont(frmMain &window);
} // namespace FormatCommands
