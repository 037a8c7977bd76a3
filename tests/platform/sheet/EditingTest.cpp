/*
 * Drives cell editing on F1Book from StartEdit through setEditText to EndEdit or CancelEdit, and
 * checks the events raised on the way, the text left in the cell and what lastEditWritten reports.
 * Listeners that record or interfere are attached to the grid, and a rule engine in scope for the
 * loop decides which typed texts are refused. Further tests paste between two books, log the calls
 * a book makes on its view, and switch off two sheet options. Each test builds its own books, so
 * the clipboard is the one thing shared between grids.
 */
#include "SheetTestSupport.h"

#include "sheet/FormulaEngine.h"

#include <cstring>

using namespace sheet;


TEST(Editing, EndEditRaisesEventsInsideTheCall)
{
    // The events field holds the complete list expected from StartEdit onwards. When cellAfter
    // equals typed, the edit was written; otherwise the cell still holds "old".
    struct Case {
        const char *what;
        bool doEndEdit;
        bool cancel;
        const char *typed;
        std::vector<QString> events;
        const char *cellAfter;
    };
    // Switching the end event off silences endEdit alone: the rule is still applied and
    // validationFailed still arrives, as the last row shows. Cancelling from the listener drops
    // the text without a validation failure.
    const Case cases[] = {
        {"commit", true, false, "new", {"startEdit old", "endEdit new"}, "new"},
        {"cancelled", true, true, "new", {"startEdit old", "endEdit new"}, "old"},
        {"events off", false, false, "new", {"startEdit old"}, "new"},
        {"refused by rule", true, false, "bad", {"startEdit old", "endEdit bad", "validationFailed"}, "old"},
        {"refused, events off", false, false, "bad", {"startEdit old", "validationFailed"}, "old"},
    };
    // Has to outlive every grid in the loop, because the rule "not bad" is applied during EndEdit.
    // It turns away the typed "bad" and lets "new" pass.
    RefusingRuleEngineScope engine;
    for (const Case &c : cases) {
        F1Book grid;
        RecordingListener events;
        grid.addListener(&events);
        grid.setTextRC(1, 1, "old");
        grid.SetSelection(1, 1, 1, 1);
        grid.SetValidationRule("not bad", "Refused");
        // Drops whatever the setup recorded, so that the comparison begins with startEdit.
        events.events.clear();
        events.cancelEndEdit = c.cancel;
        grid.setDoEndEdit(c.doEndEdit);
        ASSERT_TRUE(grid.StartEdit());
        grid.setEditText(QString::fromUtf8(c.typed));
        grid.EndEdit();
        EXPECT_EQ(events.events, c.events) << c.what;
        EXPECT_EQ(grid.TextRC(1, 1), QString::fromUtf8(c.cellAfter)) << c.what;
        // The caller that ended the edit learns whether it was written.
        EXPECT_EQ(grid.lastEditWritten(), !strcmp(c.cellAfter, c.typed)) << c.what;
        // The editor closes after a refused or cancelled edit too; it does not stay open for
        // another try.
        EXPECT_FALSE(grid.isEditing());
        grid.EndEdit(); // nothing open: nothing happens
        EXPECT_EQ(events.events, c.events) << c.what;
    }
}

TEST(Editing, StartEditCancelKeepsTheCellClosedAndCancelEditWritesNothing)
{
    F1Book grid;
    RecordingListener events;
    grid.addListener(&events);
    // The listener's veto makes StartEdit return false, and no edit is left open that would need
    // ending.
    events.cancelStartEdit = true;
    EXPECT_FALSE(grid.StartEdit("x"));
    EXPECT_FALSE(grid.isEditing());
    events.cancelStartEdit = false;
    // With an argument the edit opens on that text instead of the cell's own, which is why "x"
    // shows up in the end event below.
    ASSERT_TRUE(grid.StartEdit("x"));
    grid.CancelEdit();
    EXPECT_EQ(grid.TextRC(1, 1), "");
    EXPECT_FALSE(grid.lastEditWritten());
    // CancelEdit still raises endEdit with the typed text, although nothing is written.
    EXPECT_EQ(events.events.back(), "endEdit x");
    // SheetCall 210 commits without events.
    ASSERT_TRUE(grid.StartEdit("y"));
    // The end event has not been switched off on this grid, so an empty list afterwards shows that
    // SheetCall210 is silent by itself.
    events.events.clear();
    grid.SheetCall210();
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(grid.TextRC(1, 1), "y");
}

TEST(Editing, LockedCellsDoNotOpenAndFormulasCanBeSwitchedOff)
{
    F1Book grid;
    grid.setEnableProtection(true);
    // Protection is checked when the edit opens, not when it is written, so StartEdit already
    // fails.
    EXPECT_FALSE(grid.StartEdit("x")) << "cells are locked unless unlocked";
    grid.setEnableProtection(false);
    // With formulas off, an entry that begins with an equals sign is stored as plain text, sign
    // included, and FormulaRC stays empty.
    grid.setAllowFormulas(false);
    ASSERT_TRUE(grid.StartEdit("=1+1"));
    grid.EndEdit();
    EXPECT_EQ(grid.FormulaRC(1, 1), "");
    EXPECT_EQ(grid.TextRC(1, 1), "=1+1");
}

TEST(Editing, ProgramClipboardCopiesCellsAndFormatsWithoutTheSystemClipboard)
{
    // Two separate books, one copying and one pasting, show that the copied cells do not belong to
    // the book they came from.
    F1Book design, run;
    design.setTextRC(1, 1, "[fld]");
    design.SetSelection(1, 1, 1, 1);
    design.setFontItalic(true);
    design.EditCopy();
    run.setTextRC(3, 3, "keep");
    // One copied cell is pasted onto a block of two by two. Its format must fill the block, so the
    // check reads the far corner D4, which is row 4, column 4.
    run.setSelection("C3:D4");
    run.EditPasteSpecial(3, 0);
    run.SetActiveCell(4, 4);
    EXPECT_TRUE(run.FontItalic()) << "formats go onto every selected cell";
    EXPECT_EQ(run.TextRC(3, 3), "keep") << "formats only";
    run.SetActiveCell(6, 6);
    // Pasting does not use up the clipboard: the same copy now delivers its text, after delivering
    // only its format before.
    run.EditPaste();
    EXPECT_EQ(run.TextRC(6, 6), "[fld]");

    // Cut copies before clearing.
    design.SetSelection(1, 1, 1, 1);
    design.EditCut();
    EXPECT_EQ(design.TextRC(1, 1), "");
    // The source cell is already empty here, so the pasted text can only come from what the cut
    // stored.
    run.SetActiveCell(8, 8);
    run.EditPaste();
    EXPECT_EQ(run.TextRC(8, 8), "[fld]");
}

namespace {

// Writes every call with its arguments into one list, so that the order between different kinds of
// call can be compared as well. Booleans appear as 0 or 1.
class RecordingView : public F1BookView {
public:
    QStringList calls;
    void repaint() override { calls << "repaint"; }
    void showActiveCell() override { calls << "showActiveCell"; }
    void setFocus() override { calls << "setFocus"; }
    void setVisible(bool visible) override { calls << QStringLiteral("visible %1").arg(visible); }
    void setEnabled(bool enabled) override { calls << QStringLiteral("enabled %1").arg(enabled); }
    void setPaintEnabled(bool enabled) override { calls << QStringLiteral("paint %1").arg(enabled); }
    void setGeometryTwips(int l, int t, int w, int h) override
    {
        calls << QStringLiteral("geometry %1 %2 %3 %4").arg(l).arg(t).arg(w).arg(h);
    }
    void showDialog(F1BookDialog dialog, int argument) override
    {
        calls << QStringLiteral("dialog %1 %2").arg(int(dialog)).arg(argument);
    }
};

} // namespace

TEST(Editing, TheViewHearsOfPaintingGeometryAndDialogs)
{
    F1Book grid;
    RecordingView view;
    grid.setView(&view);
    grid.setPaintEnabled(false);
    // While painting is off, neither the refresh nor the changed cell reaches the view. Switching
    // it on again yields a single repaint for both.
    grid.Refresh();
    grid.setTextRC(1, 1, "x");
    grid.setPaintEnabled(true);
    // Moving one edge hands over the whole rectangle: left 120 with the unchanged top 0, width
    // 4800 and height 3600.
    grid.setLeft(120);
    grid.FormatCellsDlg(96);
    grid.SortDlg();
    EXPECT_EQ(view.calls, (QStringList{"paint 0", "paint 1", "repaint", "geometry 120 0 4800 3600",
                                       QStringLiteral("dialog %1 96").arg(int(F1BookDialog::FormatCellsDlg)),
                                       QStringLiteral("dialog %1 0").arg(int(F1BookDialog::SortDlg))}));
    // Detaching the view leaves dialogs with nowhere to open, and the call must throw rather than
    // return quietly.
    grid.setView(nullptr);
    EXPECT_THROW(grid.FindDlg(), SheetError) << "no view, no dialog";
}

// A handler that settles the edit from inside its own end-of-edit event, as
// the designer does: the text is written at that moment (through the cell's
// rule), once; a cancel there drops it and a later EndEdit writes nothing.
TEST(Editing, EndEditAndCancelEditInsideTheEndOfEditHandler)
{
    // Calls back into the grid from within endEdit. CancelThenEnd runs both branches, to prove
    // that an edit already dropped cannot be written by a following EndEdit.
    struct Settling : F1BookListener {
        enum Action { End, Cancel, CancelThenEnd } action = End;
        int endEdits = 0;
        int validationFailures = 0;
        QString seenInHandler;
        void endEdit(F1Book &grid, QString &, int &) override
        {
            ++endEdits;
            // The end event is off during the nested call so that it raises no second endEdit; the
            // test expects a count of exactly 1. It is switched on again before the handler
            // returns.
            grid.setDoEndEdit(false);
            if (action == Cancel || action == CancelThenEnd)
                grid.CancelEdit();
            if (action == End || action == CancelThenEnd)
                grid.EndEdit();
            grid.setDoEndEdit(true);
            // Read before the outer EndEdit has returned, so a new text seen here was written by
            // the nested call.
            seenInHandler = grid.TextRC(1, 1);
        }
        void validationFailed(F1Book &) override { ++validationFailures; }
    };
    struct Case {
        const char *what;
        Settling::Action action;
        const char *typed;
        const char *seen;
        const char *cellAfter;
        int failures;
    };
    const Case cases[] = {
        {"written inside", Settling::End, "new", "new", "new", 0},
        {"refused by the rule inside", Settling::End, "bad", "old", "old", 1},
        {"dropped", Settling::Cancel, "new", "old", "old", 0},
        {"dropped, then ended", Settling::CancelThenEnd, "new", "old", "old", 0},
    };
    RefusingRuleEngineScope engine;
    for (const Case &c : cases) {
        F1Book grid;
        Settling handler;
        handler.action = c.action;
        grid.setTextRC(1, 1, "old");
        grid.SetSelection(1, 1, 1, 1);
        grid.SetValidationRule("not bad", "Refused");
        grid.addListener(&handler);
        ASSERT_TRUE(grid.StartEdit());
        grid.setEditText(QString::fromUtf8(c.typed));
        // The outer EndEdit finds the edit settled by its own handler. It must neither write nor
        // validate again, hence one failure and not two for "bad".
        grid.EndEdit();
        EXPECT_EQ(handler.endEdits, 1) << c.what;
        EXPECT_EQ(handler.seenInHandler, QString::fromUtf8(c.seen)) << c.what;
        EXPECT_EQ(grid.TextRC(1, 1), QString::fromUtf8(c.cellAfter)) << c.what;
        EXPECT_EQ(handler.validationFailures, c.failures) << c.what;
        EXPECT_EQ(grid.lastEditWritten(), !strcmp(c.cellAfter, c.typed)) << c.what;
        EXPECT_TRUE(grid.DoEndEdit());
        // The handler is declared after the grid and is destroyed first, so it is taken off while
        // both still exist.
        grid.removeListener(&handler);
    }
}

TEST(Editing, GestureSwitchesAreNoChangeOfTheWorkbook)
{
    F1Book grid;
    grid.setTextRC(1, 1, "x");
    // Clears the mark left by filling the cell, so that a later true could come only from the
    // options.
    grid.setModified(false);
    for (int option : {26, 27}) {
        EXPECT_EQ(grid.SheetOption(option), 1) << option;
        grid.setSheetOption(option, 0);
        EXPECT_EQ(grid.SheetOption(option), 0) << option;
        EXPECT_FALSE(grid.Modified()) << option;
    }
    // Both options are 0 by now, and each of these two questions must answer no.
    EXPECT_FALSE(grid.rangeGesturesAllowed());
    EXPECT_FALSE(grid.copyDragAllowed());
    // Not kept with the workbook: a copy of it starts with both on.
    QByteArray image;
    grid.WriteToBlob(image);
    F1Book other;
    other.ReadFromBlob(image);
    EXPECT_EQ(other.SheetOption(26), 1);
    EXPECT_EQ(other.SheetOption(27), 1);
}
