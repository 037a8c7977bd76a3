#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// File dialog filters are written as the program always wrote them:
// "Form Files (*.vmf)|*.vmf|Excel Files (*.xls;*.xlsx)|*.xls;*.xlsx", text and
// patterns alternating, patterns joined by ";". Qt's dialogs want
// "Form Files (*.vmf);;Excel Files (*.xls *.xlsx)".
class FileFilter {
public:
    // A filter without "|" is taken to be in Qt's form already.
    static QString toQt(const QString &filter);
    // The patterns of the index-th pair (0-based), e.g. {"*.xls", "*.xlsx"};
    // a filter in Qt's form is read the same way. Empty when there is none.
    static QStringList patterns(const QString &filter, int index);
    // name, or name + the pair's first extension when the name's file part
    // matches none of the pair's patterns (letters in any case): "BookShop"
    // becomes "BookShop.vmp" under "*.vmp". A pair of "*" or "*.*" adds nothing.
    static QString completeName(const QString &filter, int index, const QString &name);
    // The 0-based pair of a Qt filter entry that the dialog reports as chosen.
    static int indexOfQtEntry(const QString &filter, const QString &entry);
};

} // namespace ui
