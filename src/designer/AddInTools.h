#pragma once

class KeyedToolBar;
class frmMain;

// The form designer's tools list: the "DocTools" drop-down of the main
// toolbar lists the add-ins named in the settings file ("Velmo.ini").
namespace AddInTools {
// Empties the list, then lists section ADDINS's numbered entries: COUNT
// (its leading number, rounded half to even) entries ADDIN1 … ADDINn, each
// naming a section whose NAME is the entry's text and whose name, trimmed
// and upper-cased, its key. An entry without its key or NAME is skipped and
// the later ones close the gap; a section named twice ends the numbered
// entries there. Then every add-in the Add-ins manager keeps, keyed by its
// name with its caption, unless its key is listed already. Gives back COUNT
// plus the add-ins appended (COUNT 0 when it is no 16-bit whole number).
int fill(KeyedToolBar &bar);
// Outside run mode a pick from the "DocTools" list starts that add-in, as
// the Add-Ins menu does; other picks go to the handler installed before.
void install(frmMain &window);
} // namespace AddInTools
