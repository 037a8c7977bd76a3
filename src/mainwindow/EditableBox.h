#pragma once

class QComboBox;

// Makes a combo box editable as QComboBox::setEditable does, except that the
// completer Qt gives every editable box at once (whose making is most of
// the cost) is made when the box is first focused or typed into: the same
// completer, with the same inline completion over the box's own entries.
namespace EditableBox {
void make(QComboBox *box);
} // namespace EditableBox
