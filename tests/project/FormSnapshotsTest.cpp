#include "FormFixture.h"

#include "project/ActiveForm.h"
#include "project/FormSnapshots.h"
#include "core/DesignView.h"

#include <gtest/gtest.h>

namespace {
// A workbook reduced to one text; each snapshot is that text.
struct Ring {
    QByteArray workbook = "start";
    bool modified = false;
    int reactivations = 0;
    FormSnapshots snaps{[this]() -> std::optional<QByteArray> { return workbook; },
                        [this](const QByteArray &blob, bool saved) {
                            workbook = blob;
                            modified = !saved;
                            return true;
                        },
                        [this] { ++reactivations; }};

    void change(const char *state, const char *caption)
    {
        workbook = state;
        modified = true;
        snaps.SnapSave(QString::fromLatin1(caption));
    }
    // What a save does: the workbook written is the new save point.
    void save()
    {
        snaps.markSaved(workbook);
        modified = false;
    }
    std::tuple<int, int, int> state() const { return {snaps.count(), snaps.position(), snaps.last()}; }
};

using State = std::tuple<int, int, int>;

TEST(FormSnapshots, UndoRedoAndANewChangeAfterUndo)
{
    Ring r;
    r.snaps.SnapReset();
    EXPECT_EQ(r.state(), State(1, 1, 1));
    EXPECT_EQ(r.snaps.GetSnapNameUndo(), "");
    r.change("cut", "Cut");
    EXPECT_EQ(r.state(), State(2, 2, 2));
    r.change("paste", "Paste");
    EXPECT_EQ(r.state(), State(3, 3, 3));
    EXPECT_EQ(r.snaps.GetSnapNameUndo(), "Paste");
    EXPECT_EQ(r.snaps.GetSnapNameRedo(), ""); // slot 1's caption

    r.snaps.DoUndo();
    EXPECT_EQ(r.state(), State(3, 2, 3));
    EXPECT_EQ(r.workbook, "cut");
    EXPECT_EQ(r.snaps.GetSnapNameRedo(), "Paste");
    r.snaps.DoUndo();
    EXPECT_EQ(r.state(), State(3, 1, 3));
    EXPECT_EQ(r.workbook, "start");
    EXPECT_EQ(r.snaps.GetSnapNameUndo(), "");
    r.snaps.DoRedo();
    EXPECT_EQ(r.state(), State(3, 2, 3));
    EXPECT_EQ(r.workbook, "cut");
    r.change("merge", "Merge");
    EXPECT_EQ(r.state(), State(3, 3, 3));
    EXPECT_EQ(r.snaps.GetSnapNameUndo(), "Merge");
    EXPECT_EQ(r.reactivations, 3);
}

TEST(FormSnapshots, OnlyTheResetSnapshot)
{
    Ring r;
    r.snaps.SnapReset();
    r.workbook = "edited";
    r.snaps.DoUndo();
    EXPECT_EQ(r.workbook, "start");
    EXPECT_EQ(r.state(), State(1, 0, 1));
    r.workbook = "edited";
    r.snaps.DoRedo();
    EXPECT_EQ(r.workbook, "start");
    EXPECT_EQ(r.snaps.position(), 0);
    EXPECT_EQ(r.snaps.GetSnapNameUndo(), "");
    EXPECT_EQ(r.snaps.GetSnapNameRedo(), "");
    r.change("next", "Next");
    EXPECT_EQ(r.state(), State(1, 1, 1)); // overwrote slot 1
}

TEST(FormSnapshots, WrapAroundAfterElevenSaves)
{
    Ring r;
    r.snaps.SnapReset();
    for (int i = 2; i <= 11; ++i)
        r.change(QByteArray::number(i).constData(), "Edit");
    EXPECT_EQ(r.state(), State(11, 11, 11));
    r.change("12", "Twelfth");
    EXPECT_EQ(r.state(), State(11, 1, 1)); // the reset snapshot is gone
    for (int expected = 11; expected >= 2; --expected) {
        r.snaps.DoUndo();
        EXPECT_EQ(r.snaps.position(), expected);
        EXPECT_EQ(r.workbook, QByteArray::number(expected));
    }
    const int loadsBefore = r.reactivations;
    r.snaps.DoUndo(); // reaches the newest slot: stops without loading
    EXPECT_EQ(r.snaps.position(), 1);
    EXPECT_EQ(r.workbook, "2");
    EXPECT_EQ(r.reactivations, loadsBefore);
}

TEST(FormSnapshots, SavingAfterUndoKeepsLaterSlotsForRedo)
{
    Ring r;
    r.snaps.SnapReset();
    for (const char *s : {"2", "3", "4", "5"})
        r.change(s, s);
    for (int i = 0; i < 4; ++i)
        r.snaps.DoUndo();
    EXPECT_EQ(r.snaps.position(), 1);
    r.change("new", "New");
    EXPECT_EQ(r.state(), State(5, 2, 2));
    EXPECT_EQ(r.snaps.GetSnapNameRedo(), "3");
    r.snaps.DoRedo();
    EXPECT_EQ(r.workbook, "3");
}

TEST(FormSnapshots, BeforeTheFirstResetNothingLoads)
{
    Ring r;
    r.snaps.DoUndo();
    r.snaps.DoRedo();
    EXPECT_EQ(r.workbook, "start");
    EXPECT_EQ(r.reactivations, 0);
    EXPECT_EQ(r.snaps.GetSnapNameUndo(), "");
    EXPECT_EQ(r.snaps.GetSnapNameRedo(), "");
}

TEST(FormSnapshots, FailedCaptureChangesNothing)
{
    bool lowMemory = false;
    QByteArray workbook = "a";
    FormSnapshots snaps([&]() -> std::optional<QByteArray> {
        if (lowMemory)
            return std::nullopt;
        return workbook;
    },
                        [&](const QByteArray &b, bool) {
                            workbook = b;
                            return true;
                        },
                        [] {});
    snaps.SnapReset();
    lowMemory = true;
    snaps.SnapSave("Cut");
    EXPECT_EQ(snaps.count(), 1);
    EXPECT_EQ(snaps.position(), 1);
    EXPECT_EQ(snaps.GetSnapNameUndo(), "");
}
} // namespace


namespace {
class FormUndoTest : public FormFixture {};

TEST_F(FormUndoTest, TheFacadeUndoesAndRedoesWholeWorkbooks)
{
    auto f = form(1);
    f->Activate(false, true);
    sheet::F1Book &grid = *f->Grid();
    ActiveForm &active = Globals::ActiveForm();
    active.SnapReset();
    EXPECT_EQ(active.GetSnapNameUndo(), "");
    grid.setTextSRC(1, 1, 1, "cut");
    active.SnapSave("Cut");
    grid.setTextSRC(1, 2, 1, "pasted");
    active.SnapSave("Paste");
    EXPECT_EQ(active.GetSnapNameUndo(), "Paste");

    active.DoUndo();
    EXPECT_EQ(grid.TextSRC(1, 2, 1), "");
    EXPECT_EQ(grid.TextSRC(1, 1, 1), "cut");
    EXPECT_EQ(active.GetSnapNameRedo(), "Paste");
    active.DoRedo();
    EXPECT_EQ(grid.TextSRC(1, 2, 1), "pasted");
    EXPECT_EQ(f->snapshots().count(), 3);
}
} // namespace

namespace {
class FormLoadUndoTest : public FormFixture {};

// A loaded form's history starts from the file as read: undoing every
// change brings back the workbook exactly as the file holds it.
TEST_F(FormLoadUndoTest, UndoingEverythingReturnsToTheLoadedFile)
{
    auto f = form(1);
    sheet::F1Book &saved = *f->Grid();
    saved.setTextSRC(1, 2, 3, "kept");
    saved.setObjName(saved.ObjCreate(7, 2.0, 3.0, 3.0, 4.0), "[Total]");
    f->setFile("undo.vmf");
    ASSERT_TRUE(f->Save(false));
    forms()->Delete(automation::Variant(int32_t(1)));
    ASSERT_TRUE(forms()->Add("undo.vmf"));

    auto back = form(1);
    back->Activate(false, true);
    sheet::F1Book &grid = *back->Grid();
    sheet::F1Book file;
    file.Read(path("undo.vmf"), 12);
    QByteArray asRead;
    file.WriteToBlob(asRead);
    EXPECT_EQ(back->snapshots().count(), 1);
    grid.setTextSRC(1, 2, 3, "changed");
    grid.setTextSRC(1, 5, 5, "added");
    Globals::ActiveForm().SnapSave("Edit");
    Globals::ActiveForm().DoUndo();

    EXPECT_EQ(grid.TextSRC(1, 2, 3), "kept");
    EXPECT_EQ(grid.TextSRC(1, 5, 5), "");
    EXPECT_TRUE(back->HasObj("Total"));
    // The same as restoring a capture of the file as read.
    QByteArray afterUndo, afterRestore;
    grid.WriteToBlob(afterUndo);
    grid.ReadFromBlob(asRead);
    Globals::DesignPane().Activate();
    grid.WriteToBlob(afterRestore);
    EXPECT_EQ(afterUndo, afterRestore);
}

// The form is unchanged exactly at its save point, the state last loaded or
// saved: undoing part of the edits or past a save leaves a change, going
// back to the saved state by undo or redo clears it, and an edit made over
// the saved state's slot leaves nothing to go back to.
TEST(FormSnapshots, TheFormIsUnchangedOnlyAtItsSavePoint)
{
    enum Step { Edit, Undo, Redo, Save };
    struct Case {
        const char *what;
        std::vector<Step> steps;
        const char *workbook; // after the steps
        bool modified;
    };
    const Case cases[] = {
        {"two edits, one undone", {Edit, Edit, Undo}, "edit 1", true},
        {"every edit undone", {Edit, Edit, Undo, Undo}, "start", false},
        {"undone, then redone", {Edit, Undo, Redo}, "edit 1", true},
        {"saved, then undone past the save", {Edit, Save, Undo}, "start", true},
        {"saved, undone and redone to it", {Edit, Save, Undo, Redo}, "edit 1", false},
        {"saved after an undo, then redone", {Edit, Edit, Undo, Save, Redo}, "edit 2", true},
        {"saved after an undo, back to it", {Edit, Edit, Undo, Save, Redo, Undo}, "edit 1", false},
        {"the saved slot edited over", {Edit, Save, Undo, Edit, Undo, Redo}, "edit 2", true},
        {"the saved slot edited over, undone", {Edit, Save, Undo, Edit, Undo}, "start", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Ring r;
        r.workbook = "start";
        // A form loaded from its file: the loaded state is the save point.
        r.snaps.SnapResetTo(r.workbook);
        r.snaps.markSaved(r.workbook);
        int edits = 0;
        for (const Step step : c.steps) {
            switch (step) {
            case Edit: r.change(QByteArray("edit " + QByteArray::number(++edits)).constData(), "Edit cell"); break;
            case Undo: r.snaps.DoUndo(); break;
            case Redo: r.snaps.DoRedo(); break;
            case Save: r.save(); break;
            }
        }
        EXPECT_EQ(r.workbook, c.workbook);
        EXPECT_EQ(r.modified, c.modified);
    }
}

// A save writes more than the snapshot holds (the stores packed onto their
// sheets): coming back to the saved state by redo brings what was written.
TEST(FormSnapshots, TheSnapshotAtASaveTakesWhatWasWritten)
{
    Ring r;
    r.snaps.SnapReset();
    r.change("edited", "Edit cell");
    r.workbook = "edited, settings packed";
    r.save();
    r.snaps.DoUndo();
    EXPECT_TRUE(r.modified);
    r.snaps.DoRedo();
    EXPECT_EQ(r.workbook, "edited, settings packed");
    EXPECT_FALSE(r.modified);
}
} // namespace
