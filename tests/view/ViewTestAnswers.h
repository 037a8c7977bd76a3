#pragma once

#include "TestSupport.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"
#include "view/frmPopUpList.h"

#include <QListWidget>
#include <QStringList>
#include <QTest>

namespace viewtest {

// The user ticks the pick list's entries at these places and closes its
// window with that key (Return confirms, Escape cancels).
inline void answerPickList(QList<int> toCheck, Qt::Key key)
{
    velmotest::responder().expectDialog(
        [toCheck, key](QDialog *dialog) {
            auto *frm = qobject_cast<frmPopUpList *>(dialog);
            frm->show();
            for (int at : toCheck) {
                frm->List->setCurrentRow(at);
                QTest::keyClick(frm->List, Qt::Key_Space);
            }
            QTest::keyClick(frm->List, key);
            EXPECT_FALSE(frm->isVisible());
            return frm->result();
        },
        QStringLiteral("frmPopUpList"));
}

// The first column of a query on the database file, read on a connection of
// its own, joined by "," (Null as "Null").
inline QString dbValues(const QString &file, const QString &sql)
{
    auto db = dao::DBEngine::instance().workspaces(0)->openDatabase(file);
    auto r = db->openRecordset(sql, 4);
    QStringList out;
    for (; !r->eof(); r->moveNext())
        out << (r->fields()->item(0)->value().isNull() ? QStringLiteral("Null") : r->fields()->item(0)->value().toString());
    return out.join(QLatin1Char(','));
}

} // namespace viewtest
