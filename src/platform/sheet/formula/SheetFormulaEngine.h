#pragma once

#include "DependencyGraph.h"
#include "FastFormula.h"
#include "FormulaNode.h"

#include "../DefinedNames.h"
#include "../FormulaEngine.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>

namespace sheet::formula {

// The built-in formula engine of every workbook: parses formulas when they
// are entered, keeps each workbook's dependency graph, recalculates what a
// change affects (when the sheet's AutoRecalc is on) or everything on Recalc,
// gives formulas on circular chains the error #REF! instead of looping, and
// rewrites references when cells are inserted, deleted or copied.
class SheetFormulaEngine : public FormulaEngine {
public:
    SheetFormulaEngine();
    ~SheetFormulaEngine() override;

    std::optional<QString> normalise(const QString &formula, QString *error) override;
    void cellsChanged(Workbook &book, int sheet, const CellArea &area) override;
    void recalculate(Workbook &book) override;
    QString shiftReferences(const QString &formula, int formulaSheet, const ReferenceShift &shift) override;
    QString shiftReferences(Workbook &book, const QString &formula, int formulaSheet,
                            const ReferenceShift &shift) override;
    QString movedFormula(const QString &formula, int rows, int cols) override;
    void sheetRenamed(Workbook &book, const QString &oldName, const QString &newName) override;
    // A rule is a formula that must give TRUE with the typed value in its cell,
    // e.g. "AND(B2>0, B2<=100)"; ">0" stands for the cell itself compared.
    // A rule that is no formula refuses nothing.
    bool checkRule(Workbook &book, int sheet, int row, int col, const QString &rule,
                   const CellValue &candidate) override;

    // How many formulas the last recalculation evaluated (for tests and benchmarks).
    qsizetype lastEvaluationCount() const { return m_lastEvaluated; }
    // Whether the formula in a cell is on a circular chain (as of the last recalculation).
    bool isCircular(const Workbook &book, int sheet, int row, int col) const;

    // The error value a formula on a circular chain shows.
    static const QString &circularError();

private:
    struct Compiled {
        QString text;
        FormulaTree tree;
        FastFormula fast; // plain arithmetic takes the short way
        bool isVolatile = false;
        bool usesNames = false;
    };
    struct BookState {
        DependencyGraph graph;
        QHash<CellKey, std::shared_ptr<const Compiled>> formulas;
        QSet<CellKey> circular;
        // Formulas that read defined names, and the names as they last read them.
        QSet<CellKey> nameReaders;
        DefinedNames namesSeen;
        bool stale = true;
        // Evaluation order of the whole graph, kept until the graph changes.
        std::vector<std::pair<CellKey, const Compiled *>> fullOrder;
        // The short-way programs of fullOrder side by side, for a fast sweep,
        // and the formulas reading each one by position, so a change finds
        // its dependants without hashing each one. The positions go in
        // blocks of 64 (one bit each in a word): entry i runs
        // fullOps[fullSteps[i].ops .. fullSteps[i + 1].ops); fullNear[i] holds
        // the positions of its own block that it reaches through readers
        // there, directly or not, itself included; its readers in later blocks
        // are fullReaders[fullSteps[i].readers .. fullSteps[i + 1].readers),
        // and fullFar has a bit for each position that has any.
        struct Step {
            uint32_t ops;
            uint32_t readers;
        };
        std::vector<FastFormula::Op> fullOps;
        std::vector<Step> fullSteps;
        std::vector<uint64_t> fullNear;
        std::vector<uint32_t> fullReaders;
        std::vector<uint64_t> fullFar; // one word per block
        QSet<CellKey> fullCircular;
        bool fullOrderValid = false;
        // Each formula of the order with where it keeps its value, for the
        // walk to store into without finding the cell, side by side so that
        // the walk reads one entry a formula. Taken with the order; a block
        // whose fullSlotsTaken differs from slotsEpoch takes its slots again
        // before the walk evaluates in it. The epoch moves on whenever a
        // sheet's cells were laid out anew since (slotsLayouts, by sheet).
        struct Place {
            CellKey key;
            CellStore::FormulaSlot slot;
        };
        std::vector<Place> fullPlaces;
        std::vector<uint32_t> fullSlotsTaken; // one per block
        uint32_t slotsEpoch = 0;
        std::vector<quint64> slotsLayouts;
        // With the full order: where each formula stands in it.
        QHash<CellKey, uint32_t> fullPosition;
        std::vector<uint64_t> reached; // scratch of the walk, one bit per position, all 0 between walks
        // The last change: its formulas' positions, and once the same cells
        // change again (an input cell typed over and over, a script writing
        // the same cells in a loop) its evaluation laid out like the full
        // sweep, programs side by side, which runs without walking. Kept
        // with the full order.
        struct PlanStep {
            int sheet;
            int row;
            int col;
            uint32_t position; // in fullOrder
            uint32_t ops;      // first of its operations in planOps
            CellStore::FormulaSlot slot; // taken under its sheet's layout in planSheets
        };
        struct PlanSheet {
            int sheet;
            quint64 layout; // of the sheet's cells when the steps' slots were taken; 0: not yet
        };
        struct ReachedBlock {
            uint32_t block;
            uint64_t positions; // one bit each
        };
        std::vector<uint32_t> planRoots;        // positions of the change's formulas, ascending
        std::vector<ReachedBlock> planReached; // what the walk evaluated, block by block, ascending
        std::vector<PlanStep> plan;          // ends with a step that only closes the last one's operations
        std::vector<FastFormula::Op> planOps;
        std::vector<PlanSheet> planSheets; // the sheets the plan's steps are on
    };

    BookState &state(Workbook &book);
    void rebuild(Workbook &book, BookState &st);
    void buildFullOrder(Workbook &book, BookState &st);
    // Brings slotsEpoch up to the sheets' layouts; takes the slots of `block`
    // again when they were taken under another epoch.
    static void checkLayouts(Workbook &book, BookState &st);
    static void takeSlots(Workbook &book, BookState &st, size_t block);
    // Evaluates `roots` and every formula reading them, directly or not, in
    // the full order (which must be valid and free of circular chains).
    void evaluateDependants(Workbook &book, BookState &st, const std::vector<CellKey> &roots);
    void makePlan(BookState &st) const;
    void runPlan(Workbook &book, BookState &st);
    // Brings the formulas of `area` up to date; the formula cells found there go to `inArea`.
    void sync(Workbook &book, BookState &st, int sheet, const CellArea &area, std::vector<CellKey> &inArea);
    void track(Workbook &book, BookState &st, CellKey key, const QString &text);
    void forget(BookState &st, CellKey key);
    void link(Workbook &book, BookState &st, CellKey key, std::shared_ptr<const Compiled> compiled);
    // When a name was defined anew, its readers read its new cells; they go to `changed`.
    void refreshNames(Workbook &book, BookState &st, std::vector<CellKey> &changed);
    std::shared_ptr<const Compiled> compile(const QString &text, const BookState &st, CellKey key) const;
    std::vector<SheetArea> precedents(const Workbook &book, const FormulaNode &tree, int sheet) const;
    // Formulas in evaluation order, with their compiled form (kept alive by the state).
    std::vector<std::pair<CellKey, const Compiled *>> withFormulas(const BookState &st,
                                                                    const std::vector<CellKey> &order) const;
    // Evaluates every formula of `order`; with `sweep`, through its programs side by side.
    void evaluate(Workbook &book, const std::vector<std::pair<CellKey, const Compiled *>> &order,
                  const QSet<CellKey> &circular, const BookState *sweep = nullptr);
    class Evaluation;

    QHash<const Workbook *, std::shared_ptr<BookState>> m_states;
    QObject m_context; // owns the connections to the workbooks
    qsizetype m_lastEvaluated = 0;
};

} // namespace sheet::formula
