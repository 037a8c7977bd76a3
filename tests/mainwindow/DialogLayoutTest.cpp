#include "MainWindowFixture.h"

#include "core/frmAbout.h"
#include "core/frmCal.h"
#include "core/frmLogin.h"
#include "core/frmProgress.h"
#include "data/frmODBCLogon.h"
#include "data/frmSelectDataSource.h"
#include "data/query/frmFields.h"
#include "data/query/frmJoin.h"
#include "data/query/frmQuery.h"
#include "project/frmCell3D.h"
#include "project/frmReferences.h"
#include "script/frmAddIns.h"

#include "LayoutCheck.h"

#include <QDir>

#include <functional>
#include <memory>

namespace {

// Every window the program lays out by places of its own, shown at this
// platform's default font: no control overlaps another, leaves the window or
// is too small for its caption. Where the places were too small, the
// contents won. (The splash window writes its labels on its picture; the
// pick list is sized by its caller.) With VELMO_DIALOG_SHOTS naming a folder, each window is also
// saved there as a picture to look at.
class DialogLayout : public MainWindowFixture {};

TEST_F(DialogLayout, EveryDialogShowsItsWholeContents)
{
    frmQuery query;
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"frmAbout", [] { return new frmAbout; }},
        {"frmLogin", [] { return new frmLogin; }},
        {"frmCal", [] { return new frmCal; }},
        {"frmProgress", [] { return new frmProgress; }},
        {"frmAddIns", [] { return new frmAddIns; }},
        {"frmODBCLogon", [] { return new frmODBCLogon; }},
        {"frmSelectDataSource", [] { return new frmSelectDataSource; }},
        {"frmCell3D", [] { return new frmCell3D; }},
        {"frmReferences", [] { return new frmReferences; }},
        {"frmFields", [] { return new frmFields; }},
        {"frmQuery", [] { return new frmQuery; }},
        {"frmJoin", [&query] { return new frmJoin(query); }},
    };
    const QString shots = qEnvironmentVariable("VELMO_DIALOG_SHOTS");
    for (const auto &[name, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        window->show();
        QApplication::processEvents();
        const QStringList faults = velmotest::layoutFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << name << ": " << faults.join("; ").toStdString();
        if (!shots.isEmpty())
            window->grab().save(QDir(shots).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        window->hide();
    }
}

} // namespace
