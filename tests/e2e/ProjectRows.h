#pragma once

#include <QString>
#include <QStringList>

// The rows of one sheet of a project file (of every sheet, one after the
// other, when sheetNo is 0), each as its cells' texts joined by "|", read
// with the program's own workbook reader; none when it cannot be read.
QStringList projectRows(const QString &project, int sheetNo = 0);
