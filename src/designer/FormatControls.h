#pragma once

#include <QString>

class frmMain;

// The format toolbar's four controls: the font-name and font-size boxes and
// the fore- and back-colour pickers, acting on the design sheet's selected
// cells, each change one undo step. A box applies its text while it is typed
// (Change), when an entry is picked or Enter pressed (Click) and when it
// loses the focus (Validate); the last two give the design sheet the focus.
namespace FormatControls {
void install(frmMain &window);

// A box's text applied to the selection; no change and no snapshot when the
// selection already has it or when the sheet refuses it.
void applyFontName(frmMain &window, bool focusBack);
void applyFontSize(frmMain &window, bool focusBack);
void setForeColor(frmMain &window, qint32 color);
void setBackColor(frmMain &window, qint32 color);
// The number at the start of a size text: leading blanks skipped, a decimal
// point allowed, the rest ignored; 0 when the text starts with no number.
double leadingNumber(const QString &text);
} // namespace FormatControls
