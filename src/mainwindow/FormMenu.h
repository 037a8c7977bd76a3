#pragma once

class frmMain;

// The form designer's Form menu: fields from database columns, removing a
// field, recalculating the design sheet and the form's property dialog.
namespace FormMenu {
// Adds the items to the window's Form menu and connects them; Form >
// Properties is also the "FormProperty" button's command.
void build(frmMain &window);
// Opening the menu: Add Fields needs an open database, Remove Field a field
// marker in the active cell; neither acts on the Help sheet.
void Click(frmMain &window);
// The field picker. A picker that added fields restarts the undo history
// (a cancelled one leaves it).
void AddFieldsFromDatabase();
// Deletes the field of the marker in the active cell (the cell emptied)
// and the fields of the selected objects (the objects stay).
void RemoveField(frmMain &window);
void Recalc();
void Properties();
// A field "Field" + the first free number on an empty active cell. No
// command calls it: a field comes from a marker typed or a column dropped.
bool InsertDefaultField();
} // namespace FormMenu
