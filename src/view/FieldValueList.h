#pragma once

#include <QStringList>

// The saved texts of a field's value cells: joined by ";" as before, except
// that a text holding ";" or opening with a double quote is written between
// double quotes (inner ones doubled), so no cell's text can split the list.
namespace FieldValueList {
QString join(const QStringList &texts);
QStringList split(const QString &list);
} // namespace FieldValueList
