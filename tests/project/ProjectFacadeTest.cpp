#include "RunTimeFixture.h"

#include "designer/clsTemplate.h"
#include "mainwindow/frmMain.h"
#include "project/Project.h"

#include <QToolBar>

namespace {
class ProjectFacadeTest : public RunTimeFixture {};

// Back from run mode: the toolbar returns, and the designer only when no
// script error is waiting to be looked at.
TEST_F(ProjectFacadeTest, ModifyShowsTheToolbarAndTheDesignerUnlessAnErrorIsPending)
{
    for (const bool errorPending : {false, true}) {
        frmMain &window = Globals::frmMain();
        window.tbToolBar->setVisible(false);
        // The designer is active while its sheet is shown: start from another view.
        window.showView(window.ctrDocument);
        Globals::releaseFormEditor();
        Globals::ScriptHost().ErrFound = errorPending;
        Globals::Project().Modify();
        EXPECT_FALSE(window.tbToolBar->isHidden()) << errorPending;
        EXPECT_EQ(Globals::FormEditor().Active(), !errorPending) << errorPending;
        EXPECT_EQ(forms()->Count(), 1) << "an untitled project keeps its form";
    }
}
} // namespace
