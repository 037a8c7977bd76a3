#include "SheetTestSupport.h"

#include "sheet/CellChangeBatch.h"
#include "sheet/formula/SheetFormulaEngine.h"

#include <algorithm>

using namespace sheet;

namespace {

struct RecalcListener : sheet::F1BookListener {
    int starts = 0;
    int ends = 0;
    std::function<void()> onStart;
    void startRecalc(F1Book &) override
    {
        ++starts;
        if (onStart)
            onStart();
    }
    void endRecalc(F1Book &) override { ++ends; }
};

formula::SheetFormulaEngine &engine()
{
    return dynamic_cast<formula::SheetFormulaEngine &>(*FormulaEngine::current());
}

// Rows 1..rows: A holds 1, B the running sum of A (B1 = A1, Bn = Bn-1 + An).
void fillRunningSums(F1Book &g, int rows)
{
    for (int r = 1; r <= rows; ++r) {
        g.setNumberRC(r, 1, 1);
        g.setFormulaRC(r, 2, r == 1 ? QStringLiteral("A1") : QStringLiteral("B%1+A%2").arg(r - 1).arg(r));
    }
}

} // namespace

TEST(FormulaRecalc, ChangesReachExactlyTheirDependents)
{
    F1Book g;
    g.setSheetCount(2);
    g.setNumberRC(1, 1, 1);
    g.setFormulaRC(1, 2, "A1*2");  // B1
    g.setFormulaRC(1, 3, "=B1+1"); // C1
    g.setFormulaRC(1, 4, "SUM(A1:A10)");
    g.setEntrySRC(2, 1, 1, "=Sheet1!C1*10");
    g.setFormulaRC(9, 9, "A2"); // unrelated to A1

    g.setNumberRC(1, 1, 5);
    EXPECT_EQ(engine().lastEvaluationCount(), 4) << "B1, C1, D1 and the other sheet's A1";
    EXPECT_EQ(g.NumberRC(1, 2), 10);
    EXPECT_EQ(g.NumberRC(1, 3), 11);
    EXPECT_EQ(g.NumberRC(1, 4), 5);
    EXPECT_EQ(g.NumberSRC(2, 1, 1), 110);

    g.setNumberRC(7, 1, 3); // inside the SUM's range only
    EXPECT_EQ(engine().lastEvaluationCount(), 1);
    EXPECT_EQ(g.NumberRC(1, 4), 8);

    // A formula rewritten reads its new cells only.
    g.setFormulaRC(1, 2, "A2+100");
    EXPECT_EQ(g.NumberRC(1, 3), 101);
    g.setNumberRC(2, 1, 1);
    EXPECT_EQ(g.NumberRC(1, 2), 101);
    EXPECT_EQ(g.NumberRC(9, 9), 1);
    g.setNumberRC(1, 1, 50);
    EXPECT_EQ(g.NumberRC(1, 2), 101);
    EXPECT_EQ(g.NumberRC(1, 4), 54 - 1 + 1 + 0) << "A1 50, A2 1, A7 3";

    // A formula replaced by a constant, or cleared, lets its readers see that.
    g.setNumberRC(1, 2, 7);
    EXPECT_EQ(g.NumberRC(1, 3), 8);
    g.ClearRange(1, 2, 1, 2, ClearAll);
    EXPECT_EQ(g.NumberRC(1, 3), 1);
    EXPECT_EQ(g.FormulaRC(1, 3), "B1+1");
}

TEST(FormulaRecalc, EventsAutoRecalcAndRecalcOnDemand)
{
    F1Book g;
    F1Book other;
    other.AttachWorkbook(g.WorkbookHandle());
    RecalcListener events;
    g.addListener(&events);

    g.setNumberRC(1, 1, 2);
    EXPECT_EQ(events.starts, 0) << "nothing depends on A1 yet";
    g.setFormulaRC(1, 2, "A1*A1");
    EXPECT_EQ(events.starts, 1);
    EXPECT_EQ(events.ends, 1);
    other.setNumberRC(1, 1, 3); // a change through another control showing the workbook
    EXPECT_EQ(events.starts, 2);
    EXPECT_EQ(g.NumberRC(1, 2), 9);

    g.setAutoRecalc(false);
    g.setNumberRC(1, 1, 4);
    EXPECT_EQ(g.NumberRC(1, 2), 9) << "kept until Recalc";
    EXPECT_EQ(events.starts, 2);
    g.Recalc();
    EXPECT_EQ(g.NumberRC(1, 2), 16);
    EXPECT_EQ(events.starts, 3);
    EXPECT_EQ(events.ends, 3);
    g.setAutoRecalc(true);

    // A handler may write cells while the recalculation starts.
    events.onStart = [&] {
        events.onStart = nullptr;
        g.setNumberRC(1, 1, 10);
    };
    g.setNumberRC(1, 1, 5);
    EXPECT_EQ(g.NumberRC(1, 2), 100);
    g.removeListener(&events);
}

TEST(FormulaRecalc, CircularReferencesGiveAnErrorAndHealWhenBroken)
{
    F1Book g;
    g.setFormulaRC(1, 1, "B1+1");
    g.setFormulaRC(1, 2, "A1+1");
    g.setFormulaRC(1, 3, "A1*2");        // reads the circle
    g.setFormulaRC(2, 1, "A2+1");        // reads itself
    g.setFormulaRC(3, 1, "SUM(A1:A5)");  // its own range
    const QString circular = formula::SheetFormulaEngine::circularError();
    for (auto [r, c] : {std::pair{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}})
        EXPECT_EQ(g.TextRC(r, c), circular) << r << "," << c;
    EXPECT_TRUE(engine().isCircular(g.book(), 1, 1, 2));
    EXPECT_FALSE(engine().isCircular(g.book(), 1, 1, 3)) << "only reads the circle";
    g.Recalc();
    EXPECT_EQ(g.TextRC(1, 1), circular);

    g.setNumberRC(1, 2, 5); // the circle is broken
    EXPECT_EQ(g.NumberRC(1, 1), 6);
    EXPECT_EQ(g.NumberRC(1, 3), 12);
    EXPECT_FALSE(engine().isCircular(g.book(), 1, 1, 1));
}

TEST(FormulaRecalc, FormulasReadANameWhereItNowPoints)
{
    F1Book g;
    g.setNumberRC(1, 1, 1);
    g.setNumberRC(2, 1, 2);
    g.setDefinedName("Price", "$A$1");
    g.setFormulaRC(1, 2, "Price*10");
    EXPECT_EQ(g.NumberRC(1, 2), 10);
    g.setDefinedName("Price", "$A$2");
    g.setNumberRC(2, 1, 3); // the name's new cell
    EXPECT_EQ(g.NumberRC(1, 2), 30);
    g.setNumberRC(1, 1, 100); // its old cell no longer counts
    EXPECT_EQ(g.NumberRC(1, 2), 30);
    g.RemoveDefinedName("Price");
    g.Recalc();
    EXPECT_EQ(g.TextRC(1, 2), "#NAME?");
}

// Once a full recalculation has ordered every formula, a change is ordered
// from that order: the same formulas, precedents first, short way or not.
TEST(FormulaRecalc, ChangesAfterAFullRecalcReachExactlyTheirDependents)
{
    F1Book g;
    g.setSheetCount(2);
    g.setAutoRecalc(false);
    for (int r = 1; r <= 20; ++r)
        g.setNumberRC(r, 1, r);
    g.setFormulaRC(1, 3, "A1");
    for (int r = 2; r <= 20; ++r)
        g.setFormulaRC(r, 3, QStringLiteral("C%1+A%2").arg(r - 1).arg(r)); // running total
    g.setFormulaRC(1, 4, "SUM(C18:C20)&\"\"");                            // text: the long way
    g.setEntrySRC(2, 1, 1, "=Sheet1!C20*2");
    g.setFormulaRC(5, 6, "A5*2"); // reads A5 only
    g.setAutoRecalc(true);
    g.Recalc();
    EXPECT_EQ(engine().lastEvaluationCount(), 23);

    g.setNumberRC(18, 1, 118); // C18..C20, D1 and the other sheet's A1
    EXPECT_EQ(engine().lastEvaluationCount(), 5);
    EXPECT_EQ(g.NumberRC(20, 3), 310);
    EXPECT_EQ(g.TextRC(1, 4), QStringLiteral("%1").arg(271 + 290 + 310));
    EXPECT_EQ(g.NumberSRC(2, 1, 1), 620);
    EXPECT_EQ(g.NumberRC(5, 6), 10);

    g.setNumberRC(5, 1, 0); // F5 and C5..C20, D1, the other sheet
    EXPECT_EQ(engine().lastEvaluationCount(), 1 + 16 + 1 + 1);
    EXPECT_EQ(g.NumberRC(5, 6), 0);
    EXPECT_EQ(g.NumberSRC(2, 1, 1), 610);

    g.setFormulaRC(5, 6, "A6*2"); // the graph changed: ordered afresh
    g.setNumberRC(5, 1, 5);
    EXPECT_EQ(engine().lastEvaluationCount(), 16 + 1 + 1);
    EXPECT_EQ(g.NumberRC(5, 6), 12);
    EXPECT_EQ(g.NumberRC(20, 3), 310);
}

// The same cells changing again run what the first change found; a formula
// added meanwhile is found too.
TEST(FormulaRecalc, RepeatedChangesOfTheSameCellStayExact)
{
    F1Book g;
    g.setAutoRecalc(false);
    fillRunningSums(g, 100);
    for (int r = 1; r <= 100; ++r)
        g.setFormulaRC(r, 3, QStringLiteral("A%1*2").arg(r));
    g.setAutoRecalc(true);
    g.Recalc();

    const struct {
        const char *entry; // typed into A50
        qsizetype evaluated;
        const char *b100; // text of B100
        const char *c50;
    } cases[] = {
        {"2", 51 + 1, "101", "4"},
        {"3", 51 + 1, "102", "6"},
        {"x", 51 + 1, "#VALUE!", "#VALUE!"}, // the long way through the same steps
        {"x", 51 + 1, "#VALUE!", "#VALUE!"},
        {"1", 51 + 1, "100", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        g.setEntryRC(50, 1, QString::fromUtf8(c.entry));
        EXPECT_EQ(engine().lastEvaluationCount(), c.evaluated);
        EXPECT_EQ(g.TextRC(100, 2), QString::fromUtf8(c.b100));
        EXPECT_EQ(g.TextRC(50, 3), QString::fromUtf8(c.c50));
    }

    g.setFormulaRC(70, 4, "B70*10"); // a new reader of the chain
    g.Recalc();
    for (int value : {5, 6}) {
        g.setNumberRC(50, 1, value);
        EXPECT_EQ(engine().lastEvaluationCount(), 51 + 1 + 1);
        EXPECT_EQ(g.NumberRC(70, 4), (69 + value) * 10);
        EXPECT_EQ(g.NumberRC(100, 2), 99 + value);
    }
}

// A repeated change stores straight into its formulas' cells: cells given
// back or moved in between must not leave it writing where they were.
TEST(FormulaRecalc, RepeatedChangesStayExactWhenTheCellsAreLaidOutAnew)
{
    F1Book g;
    g.setAutoRecalc(false);
    fillRunningSums(g, 40);
    for (int r = 1; r <= 40; ++r)
        g.setNumberRC(r, 8, 41 - r);
    g.setNumberRC(500, 8, 7); // alone in its tile
    g.setAutoRecalc(true);
    g.Recalc();
    g.setNumberRC(20, 1, 2);
    g.setNumberRC(20, 1, 3); // the same cells again: the kept plan
    EXPECT_EQ(g.NumberRC(40, 2), 42);

    g.ClearRange(500, 8, 500, 8, ClearAll); // its tile is given back
    for (int value : {4, 5}) {
        g.setNumberRC(20, 1, value);
        EXPECT_EQ(engine().lastEvaluationCount(), 21);
        EXPECT_EQ(g.NumberRC(40, 2), 39 + value);
    }

    // Sorting a column of values lays the whole sheet out anew, formulas
    // included, though none of them changed.
    g.setNumberRC(20, 1, 6);
    g.setNumberRC(20, 1, 7);
    g.Sort(1, 8, 40, 8, true, {8});
    for (int value : {8, 9}) {
        g.setNumberRC(20, 1, value);
        EXPECT_EQ(engine().lastEvaluationCount(), 21);
        EXPECT_EQ(g.NumberRC(40, 2), 39 + value);
    }
    for (int r = 1; r <= 40; ++r)
        EXPECT_EQ(g.NumberRC(r, 8), r);

    g.InsertRange(1, -1, 2, -1, WholeRows); // every cell moves down two rows
    for (int value : {6, 7, 8}) {
        g.setNumberRC(22, 1, value);
        EXPECT_EQ(g.NumberRC(42, 2), 39 + value);
        EXPECT_EQ(g.NumberRC(21, 2), 19);
    }
}

// A cell's first change walks the order and stores into the slots kept with
// it; whatever happened to the cells in between must not leave it writing
// where they were (or reading what the formula before it stored elsewhere).
TEST(FormulaRecalc, FirstChangesStayExactWhenTheCellsAreLaidOutAnew)
{
    const struct {
        const char *what;
        void (*happen)(F1Book &);
    } cases[] = {
        {"nothing", [](F1Book &) {}},
        {"a tile given back", [](F1Book &g) { g.ClearRange(500, 8, 500, 8, ClearAll); }},
        {"a column of values sorted", [](F1Book &g) { g.Sort(1, 8, 40, 8, true, {8}); }},
        {"rows inserted below", [](F1Book &g) { g.InsertRange(45, -1, 46, -1, WholeRows); }},
        {"rows deleted below", [](F1Book &g) { g.DeleteRange(45, -1, 46, -1, WholeRows); }},
        {"a formula removed", [](F1Book &g) { g.ClearRange(1, 10, 1, 10, ClearAll); }},
        {"a circular pair added", [](F1Book &g) {
             g.setFormulaRC(2, 10, "J3+1");
             g.setFormulaRC(3, 10, "J2+1");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        F1Book g;
        g.setAutoRecalc(false);
        // The values first: cells laid out anew come back band of columns by
        // band, so the formulas' cells then land where the values were.
        for (int r = 1; r <= 40; ++r)
            g.setNumberRC(r, 8, 41 - r);
        g.setNumberRC(500, 8, 7); // alone in its tile
        fillRunningSums(g, 40);
        g.setFormulaRC(1, 10, "H1*2");
        g.setAutoRecalc(true);
        g.Recalc();
        std::vector<double> a(41, 1);
        a[10] = 2;
        g.setNumberRC(10, 1, a[10]);
        c.happen(g);
        for (int row : {20, 30, 5}) { // each a first change: the order is walked
            a[size_t(row)] = row;
            g.setNumberRC(row, 1, a[size_t(row)]);
            EXPECT_EQ(engine().lastEvaluationCount(), 41 - row);
            double sum = 0;
            for (int r = 1; r <= 40; ++r) {
                sum += a[size_t(r)];
                ASSERT_EQ(g.NumberRC(r, 2), sum) << "B" << r;
            }
        }
    }
}

TEST(FormulaRecalc, LongChainsNeedNoDeepRecursion)
{
    F1Book g;
    g.setAutoRecalc(false);
    const int n = 30000;
    g.setNumberRC(1, 1, 1);
    for (int r = 2; r <= n; ++r)
        g.setFormulaRC(r, 1, QStringLiteral("A%1+1").arg(r - 1));
    g.Recalc();
    EXPECT_EQ(g.NumberRC(n, 1), n);
    g.setAutoRecalc(true);
    g.setNumberRC(1, 1, 0);
    EXPECT_EQ(engine().lastEvaluationCount(), n - 1);
    EXPECT_EQ(g.NumberRC(n, 1), n - 1);
}

namespace {

// Formulas in B..E reading earlier formulas (mostly the last few, some far
// back) and now and then an input of column A, each kept with what it reads
// so that the test can work out values and dependants on its own.
struct TangledSheet {
    struct Formula {
        int row;
        int col;
        int x; // earlier formulas read
        int y;
        int input;    // row of column A added, 0: none
        bool longWay; // through SUM, off the short way
    };
    std::vector<Formula> formulas;
    std::vector<double> inputs; // by row, 1-based

    explicit TangledSheet(int count)
    {
        uint32_t seed = 12345;
        auto next = [&](int below) {
            seed = seed * 1103515245 + 12345;
            return int((seed >> 8) % uint32_t(below));
        };
        const int inputRows = count / 4 + 1;
        inputs.assign(size_t(inputRows) + 1, 0);
        for (int r = 1; r <= inputRows; ++r)
            inputs[size_t(r)] = r % 7 + 1;
        for (int i = 0; i < count; ++i) {
            Formula f{i / 4 + 1, 2 + i % 4, -1, -1, 0, next(5) == 0};
            if (i > 0) {
                f.x = next(4) == 0 ? next(i) : std::max(0, i - 1 - next(6));
                f.y = next(3) == 0 ? next(i) : std::max(0, i - 1 - next(3));
            }
            if (i == 0 || next(3) == 0)
                f.input = 1 + next(inputRows);
            formulas.push_back(f);
        }
    }
    QString cellName(int i) const
    {
        return QStringLiteral("%1%2").arg(QChar(u'A' + formulas[size_t(i)].col - 1)).arg(formulas[size_t(i)].row);
    }
    QString text(int i) const
    {
        const Formula &f = formulas[size_t(i)];
        QString t = f.x < 0 ? QStringLiteral("0") : QStringLiteral("(%1+%2)/2").arg(cellName(f.x), cellName(f.y));
        if (f.longWay && f.x >= 0)
            t = QStringLiteral("SUM(%1,%2)/2").arg(cellName(f.x), cellName(f.y));
        if (f.input)
            t += QStringLiteral("+A%1").arg(f.input);
        return t;
    }
    void enter(F1Book &g) const
    {
        for (size_t r = 1; r < inputs.size(); ++r)
            g.setNumberRC(int(r), 1, inputs[r]);
        for (int i = 0; i < int(formulas.size()); ++i)
            g.setFormulaRC(formulas[size_t(i)].row, formulas[size_t(i)].col, text(i));
    }
    std::vector<double> values() const
    {
        std::vector<double> v(formulas.size());
        for (size_t i = 0; i < formulas.size(); ++i) {
            const Formula &f = formulas[i];
            v[i] = f.x < 0 ? 0 : (v[size_t(f.x)] + v[size_t(f.y)]) / 2;
            if (f.input)
                v[i] += inputs[size_t(f.input)];
        }
        return v;
    }
    // Which formulas read input row `row`, directly or not.
    std::vector<bool> readersOf(int row) const
    {
        std::vector<bool> reached(formulas.size());
        for (size_t i = 0; i < formulas.size(); ++i) {
            const Formula &f = formulas[i];
            reached[i] = f.input == row || (f.x >= 0 && (reached[size_t(f.x)] || reached[size_t(f.y)]));
        }
        return reached;
    }
    qsizetype dependants(int row) const
    {
        const std::vector<bool> reached = readersOf(row);
        return std::count(reached.begin(), reached.end(), true);
    }
    void expectSheetHolds(const F1Book &g) const
    {
        const std::vector<double> v = values();
        for (size_t i = 0; i < formulas.size(); ++i)
            ASSERT_EQ(g.NumberRC(formulas[i].row, formulas[i].col), v[i]) << cellName(int(i)).toStdString();
    }
};

} // namespace

// A change reaches what its formulas read through chains inside a stretch of
// the order and jumps far along it, in any mix; every change, first or
// repeated, evaluates exactly the dependants, each after what it reads.
TEST(FormulaRecalc, ChangesThroughATangledGraphMatchAnEvaluationOfTheirOwn)
{
    F1Book g;
    g.setAutoRecalc(false);
    TangledSheet sheet(600);
    sheet.enter(g);
    g.setAutoRecalc(true);
    g.Recalc();
    sheet.expectSheetHolds(g);

    const int rows = int(sheet.inputs.size()) - 1;
    for (int step = 0; step < 40; ++step) {
        // Inputs in turn, each changed twice in a row (the second time runs
        // the kept plan), with other inputs changed in between.
        const int row = 1 + (step / 2 * 37) % rows;
        sheet.inputs[size_t(row)] = step % 9 - 4;
        g.setNumberRC(row, 1, sheet.inputs[size_t(row)]);
        SCOPED_TRACE(QStringLiteral("A%1, step %2").arg(row).arg(step).toStdString());
        if (const qsizetype expected = sheet.dependants(row); expected > 0) {
            EXPECT_EQ(engine().lastEvaluationCount(), expected);
        }
        sheet.expectSheetHolds(g);
    }

    // A formula edited between two changes of the same cell: the second
    // change must find its readers as they are now.
    int row = 0; // the input with the fewest dependants, one at least
    for (int r = 1; r <= rows; ++r)
        if (const qsizetype n = sheet.dependants(r); n > 0 && (row == 0 || n < sheet.dependants(row)))
            row = r;
    ASSERT_GT(row, 0);
    for (int value : {11, 12}) {
        sheet.inputs[size_t(row)] = value;
        g.setNumberRC(row, 1, value);
        sheet.expectSheetHolds(g);
    }
    const std::vector<bool> before = sheet.readersOf(row);
    const int edited = int(std::find(before.rbegin(), before.rend(), false).base() - before.begin()) - 1;
    const int reader = int(std::find(before.begin(), before.end(), true) - before.begin());
    ASSERT_LT(reader, edited);
    sheet.formulas[size_t(edited)].x = reader; // a dependant now, though it reads no changed cell itself
    g.setFormulaRC(sheet.formulas[size_t(edited)].row, sheet.formulas[size_t(edited)].col, sheet.text(edited));
    for (int value : {13, 14, 15, 0, 16, 17}) {
        SCOPED_TRACE(value);
        if (value == 0) { // ordered anew: the walk and its plan start over
            g.Recalc();
            continue;
        }
        sheet.inputs[size_t(row)] = value;
        g.setNumberRC(row, 1, value);
        EXPECT_EQ(engine().lastEvaluationCount(), sheet.dependants(row));
        sheet.expectSheetHolds(g);
    }
}

TEST(FormulaRecalc, FormulasSurviveTheWorkbookImageAndAreLiveAfterIt)
{
    F1Book g;
    g.setNumberRC(1, 1, 2);
    g.setFormulaRC(1, 2, "A1*3");
    QByteArray image;
    g.WriteToBlob(image);
    F1Book h;
    h.ReadFromBlob(image);
    EXPECT_EQ(h.NumberRC(1, 2), 6);
    h.setNumberRC(1, 1, 5);
    EXPECT_EQ(h.NumberRC(1, 2), 15);
    EXPECT_EQ(g.NumberRC(1, 2), 6);
}

TEST(FormulaRecalc, ValidationRulesAreFormulasOverTheTypedValue)
{
    F1Book g;
    g.setNumberRC(1, 1, 100); // the upper limit, read by one rule
    struct Case {
        const char *rule;
        const char *typed;
        bool accepted;
    };
    const Case cases[] = {
        {">0", "5", true},
        {">0", "-5", false},
        {"AND(B2>0, B2<=A1)", "100", true},
        {"AND(B2>0, B2<=A1)", "101", false},
        {"=ISNUMBER(B2)", "abc", false},
        {"LEN(B2)<=3", "abc", true},
        {"SUM(B1:B3)<10", "12", false},
        {"1/0", "1", false},
        {"no formula (", "anything", true},
    };
    for (const Case &c : cases) {
        g.ClearRange(2, 2, 2, 2, ClearAll);
        g.SetSelection(2, 2, 2, 2);
        g.SetValidationRule(QString::fromUtf8(c.rule), "Refused");
        ASSERT_TRUE(g.StartEdit());
        g.setEditText(QString::fromUtf8(c.typed));
        g.EndEdit();
        EXPECT_EQ(g.TextRC(2, 2) == QString::fromUtf8(c.typed), c.accepted) << c.rule << " / " << c.typed;
        g.SetValidationRule("", "");
    }
}

// Writes inside a batch are announced once, when the outermost batch ends,
// for the area they span; the formulas reading them are then up to date.
TEST(FormulaRecalc, BatchedWritesAreAnnouncedOnceAtTheEnd)
{
    F1Book g;
    g.setFormulaRC(1, 5, "SUM(A1:B100)"); // E1
    QList<CellArea> announced;
    QObject::connect(&g.book(), &Workbook::cellsChanged, [&](int, const CellArea &a) { announced << a; });
    RecalcListener listener;
    g.addListener(&listener);
    {
        const CellChangeBatch outer(g.bookPtr());
        {
            const CellChangeBatch inner(g.bookPtr());
            for (int r = 2; r <= 100; ++r)
                g.setTextRC(r, 1, "x");
            g.setNumberRC(3, 2, 7);
        }
        g.setNumberRC(50, 2, 5);
        EXPECT_TRUE(announced.isEmpty());
        EXPECT_EQ(listener.starts, 0);
        EXPECT_EQ(g.NumberRC(1, 5), 0) << "not recalculated before the batch ends";
    }
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first(), (CellArea{2, 1, 100, 2}));
    EXPECT_EQ(listener.starts, 1);
    EXPECT_EQ(g.NumberRC(1, 5), 12);
    EXPECT_TRUE(g.Modified());
    g.removeListener(&listener);
}
