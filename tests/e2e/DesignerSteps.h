#pragma once

#include "XSession.h"

#include <QString>
#include <QStringList>

// Steps of a user in the designer's windows at 1200 x 900, shared by the
// roads that build an application from nothing.
namespace designersteps {

// Project > Properties: the project's Name, then its database file through
// Database > Connect...; the dialog closed with OK.
void nameAndConnect(XSession &x, qulonglong window, const QString &name, const QString &database);
// Types a name into a file dialog of that title and takes it.
void answerFileDialog(XSession &x, const QString &title, const QString &name);
// Types lines into the code editor, each ended by Enter; Esc first closes
// whatever list the editor offers while typing.
void typeCode(XSession &x, qulonglong window, const QStringList &lines);

} // namespace designersteps
