#include "SheetFormulaEngine.h"

#include "CandidateCellSource.h"
#include "Coercion.h"
#include "FormulaEvaluator.h"
#include "FormulaParser.h"
#include "FunctionRegistry.h"
#include "ReferenceRewriter.h"
#include "WorkbookCellSource.h"

#include "../RangeText.h"
#include "../Workbook.h"

#include <algorithm>
#include <bit>

namespace sheet::formula {

namespace {

// Areas past this many cells are brought up to date by walking the stored
// cells rather than every position.
constexpr qint64 kSmallArea = 64;

void walk(const FormulaNode &node, const std::function<void(const FormulaNode &)> &visit)
{
    visit(node);
    for (const auto &arg : node.args)
        walk(*arg, visit);
}

// A formula never gives -0. Adding 0 turns -0 into 0 and leaves every other
// number exactly as it is; a comparison and a choice would instead hold up a
// running total, whose every formula waits on the value stored before it.
Q_ALWAYS_INLINE double withoutNegativeZero(double number)
{
    return number + 0.0;
}

} // namespace

SheetFormulaEngine::SheetFormulaEngine() = default;
SheetFormulaEngine::~SheetFormulaEngine() = default;

const QString &SheetFormulaEngine::circularError()
{
    return errors::ref;
}

std::optional<QString> SheetFormulaEngine::normalise(const QString &formula, QString *error)
{
    if (!FormulaParser::parse(formula, error))
        return std::nullopt;
    return FormulaParser::body(formula);
}

SheetFormulaEngine::BookState &SheetFormulaEngine::state(Workbook &book)
{
    if (auto it = m_states.constFind(&book); it != m_states.cend())
        return **it;
    auto st = std::make_shared<BookState>();
    m_states.insert(&book, st);
    const Workbook *key = &book;
    QObject::connect(&book, &QObject::destroyed, &m_context, [this, key] { m_states.remove(key); });
    // Sheets added, removed or renamed, a workbook read or copied in: the cells
    // changed wholesale, so the next use scans them again.
    QObject::connect(&book, &Workbook::structureChanged, &m_context, [this, key] {
        if (auto s = m_states.value(key))
            s->stale = true;
    });
    return *st;
}

std::shared_ptr<const SheetFormulaEngine::Compiled> SheetFormulaEngine::compile(const QString &text,
                                                                               const BookState &st, CellKey key) const
{
    // The same text in the same cell needs no second parse.
    if (auto known = st.formulas.value(key); known && known->text == text)
        return known;
    auto c = std::make_shared<Compiled>();
    c->text = text;
    c->tree = FormulaParser::parse(text);
    if (c->tree)
        c->fast = FastFormula::compile(*c->tree);
    if (c->tree)
        walk(*c->tree, [&](const FormulaNode &n) {
            if (n.kind == FormulaNode::Name)
                c->usesNames = true;
            if (n.kind == FormulaNode::Call)
                if (const FunctionDef *f = FunctionRegistry::instance().find(n.text); f && f->isVolatile)
                    c->isVolatile = true;
        });
    return c;
}

std::vector<SheetArea> SheetFormulaEngine::precedents(const Workbook &book, const FormulaNode &tree, int sheet) const
{
    std::vector<SheetArea> out;
    walk(tree, [&](const FormulaNode &n) {
        if (n.kind == FormulaNode::Reference) {
            const int s = n.reference.sheetName.isEmpty() ? sheet : book.sheetNumber(n.reference.sheetName);
            if (s != 0)
                out.push_back({s, n.reference.area()});
        } else if (n.kind == FormulaNode::Name) {
            if (const DefinedName *name = book.names().find(n.text))
                for (const CellArea &a : name->areas)
                    out.push_back({name->sheet != 0 ? name->sheet : sheet, a});
        }
    });
    return out;
}

void SheetFormulaEngine::link(Workbook &book, BookState &st, CellKey key, std::shared_ptr<const Compiled> compiled)
{
    st.graph.setPrecedents(key, compiled->tree ? precedents(book, *compiled->tree, keySheet(key))
                                               : std::vector<SheetArea>());
    if (compiled->usesNames)
        st.nameReaders.insert(key);
    else
        st.nameReaders.remove(key);
    st.formulas.insert(key, std::move(compiled));
    st.fullOrderValid = false;
}

void SheetFormulaEngine::track(Workbook &book, BookState &st, CellKey key, const QString &text)
{
    auto compiled = compile(text, st, key);
    if (st.formulas.value(key) == compiled && st.graph.contains(key))
        return;
    link(book, st, key, std::move(compiled));
}

void SheetFormulaEngine::refreshNames(Workbook &book, BookState &st, std::vector<CellKey> &changed)
{
    if (st.nameReaders.isEmpty() || book.names() == st.namesSeen)
        return;
    st.namesSeen = book.names();
    const QSet<CellKey> readers = st.nameReaders;
    for (CellKey key : readers) {
        link(book, st, key, st.formulas.value(key));
        changed.push_back(key);
    }
}

void SheetFormulaEngine::forget(BookState &st, CellKey key)
{
    if (st.formulas.remove(key) == 0)
        return;
    st.graph.remove(key);
    st.circular.remove(key);
    st.nameReaders.remove(key);
    st.fullOrderValid = false;
}

void SheetFormulaEngine::rebuild(Workbook &book, BookState &st)
{
    const auto old = std::move(st.formulas);
    st.formulas.clear();
    st.graph.clear();
    st.circular.clear();
    st.nameReaders.clear();
    st.fullOrderValid = false;
    BookState previous;
    previous.formulas = old;
    for (int n = 1; n <= book.sheetCount(); ++n)
        book.sheet(n).cells.forEach([&](int row, int col, const CellData &d) {
            if (!d.isFormula())
                return;
            const CellKey key = cellKey(n, row, col);
            link(book, st, key, compile(d.formula, previous, key));
        });
    st.namesSeen = book.names();
    st.stale = false;
}

void SheetFormulaEngine::sync(Workbook &book, BookState &st, int sheet, const CellArea &area,
                              std::vector<CellKey> &inArea)
{
    if (!book.hasSheet(sheet) || !isValidArea(area))
        return;
    const CellStore &cells = book.sheet(sheet).cells;
    if (qint64(area.rowCount()) * area.colCount() <= kSmallArea) {
        for (int r = area.r1; r <= area.r2; ++r)
            for (int c = area.c1; c <= area.c2; ++c) {
                const CellKey key = cellKey(sheet, r, c);
                const CellData d = cells.cell(r, c);
                if (d.isFormula()) {
                    track(book, st, key, d.formula);
                    inArea.push_back(key);
                } else if (!st.formulas.isEmpty()) {
                    forget(st, key);
                }
            }
        return;
    }
    std::vector<CellKey> gone;
    for (auto it = st.formulas.cbegin(); it != st.formulas.cend(); ++it) {
        const CellKey key = it.key();
        if (keySheet(key) == sheet && area.contains(keyRow(key), keyCol(key))
            && !cells.cell(keyRow(key), keyCol(key)).isFormula())
            gone.push_back(key);
    }
    for (CellKey key : gone)
        forget(st, key);
    cells.forEachFormulaIn(area, [&](int r, int c, const QString &formula) {
        const CellKey key = cellKey(sheet, r, c);
        track(book, st, key, formula);
        inArea.push_back(key);
    });
}

std::vector<std::pair<CellKey, const SheetFormulaEngine::Compiled *>>
SheetFormulaEngine::withFormulas(const BookState &st, const std::vector<CellKey> &order) const
{
    std::vector<std::pair<CellKey, const Compiled *>> out;
    out.reserve(order.size());
    for (CellKey key : order)
        if (const auto it = st.formulas.constFind(key); it != st.formulas.cend())
            out.emplace_back(key, it->get());
    return out;
}

// Evaluates formulas of an evaluation order one at a time, by position.
class SheetFormulaEngine::Evaluation {
public:
    Evaluation(Workbook &book, const std::vector<std::pair<CellKey, const Compiled *>> &order,
               const QSet<CellKey> &circular)
        : m_book(book), m_source(book), m_order(order), m_circular(circular), m_anyCircular(!circular.isEmpty())
    {
    }

    // The formula `key` at position `n`, whose short-way program (a copy of
    // it) is `ops`.
    Q_ALWAYS_INLINE void operator()(CellKey key, size_t n, const FastFormula::Op *ops, size_t count)
    {
        const int s = keySheet(key), row = keyRow(key), col = keyCol(key);
        if (!onSheet(s))
            return;
        const bool isCircular = m_anyCircular && m_circular.contains(key);
        double number;
        if (!isCircular && FastFormula::run(ops, count, *m_cells, number)) {
            m_cells->setFormulaNumber(row, col, withoutNegativeZero(number));
            return;
        }
        const Compiled *compiled = m_order[n].second;
        CellValue value;
        if (isCircular)
            value = CellValue::fromError(circularError());
        else if (!compiled->tree)
            value = CellValue::fromError(errors::name);
        else
            value = FormulaEvaluator(m_source, s, row, col).evaluate(*compiled->tree);
        m_cells->setFormulaValue(row, col, value);
    }

    // The formulas at the positions `bits` of block `block` (64 positions a
    // block), in order. Out of line: in a loop of its own the short way keeps
    // its values in registers, which the walk around it would crowd out (a
    // running total is a chain, each formula waiting on the one before).
    // No formula of the graph is on a circular chain.
    Q_NEVER_INLINE void block(size_t block, uint64_t bits, const BookState::Step *steps, const FastFormula::Op *ops,
                              const BookState::Place *places)
    {
        AfterLast cells = m_last; // kept in registers while the loop runs
        for (; bits; bits &= bits - 1) {
            const size_t at = block << 6 | size_t(std::countr_zero(bits));
            const CellKey key = places[at].key;
            const CellStore::FormulaSlot slot = places[at].slot;
            const int s = keySheet(key), row = keyRow(key), col = keyCol(key);
            if (s != m_sheetNo) {
                if (!onSheet(s))
                    continue;
                cells = AfterLast{m_cells}; // nothing handed on across sheets
            }
            const FastFormula::Op *program = ops + steps[at].ops;
            const size_t length = steps[at + 1].ops - steps[at].ops;
            double number;
            if (slot && FastFormula::run(program, length, cells, number)) {
                number = withoutNegativeZero(number);
                if (m_cells->setFormulaNumber(slot, row, col, number)) {
                    cells.stored(row, col, number);
                    continue;
                }
            } else {
                byTree(key, at, program, slot ? 0 : length); // the tree decides
            }
            cells.forget();
        }
        m_last = cells;
    }

private:
    // operator() out of line, for the walk: inlined there, the tree's path
    // holds registers the short way's loop needs.
    Q_NEVER_INLINE void byTree(CellKey key, size_t n, const FastFormula::Op *ops, size_t count)
    {
        (*this)(key, n, ops, count);
    }

    // Makes sheet `s` the one whose cells are read and written; false when it is gone.
    Q_ALWAYS_INLINE bool onSheet(int s)
    {
        if (s == m_sheetNo)
            return true;
        if (!m_book.hasSheet(s))
            return false;
        m_sheetNo = s;
        m_cells = &m_book.sheet(s).cells;
        return true;
    }

    // Reads cells as the store holds them, except the cell the formula before
    // stored its number into, which it hands on in a register: a change runs
    // mostly down chains (a running total), each formula reading the one
    // before, and through memory each would wait on a store and a load of it
    // besides its own arithmetic.
    struct AfterLast {
        const CellStore *store = nullptr;
        int row = 0; // 0: nothing handed on
        int col = 0;
        double number = 0;

        Q_ALWAYS_INLINE bool numberOrEmpty(int r, int c, double &out) const
        {
            if (r == row && c == col) {
                out = number;
                return true;
            }
            return store->numberOrEmpty(r, c, out);
        }
        void stored(int r, int c, double value)
        {
            row = r;
            col = c;
            number = value;
        }
        void forget() { row = 0; }
    };

    Workbook &m_book;
    const WorkbookCellSource m_source;
    const std::vector<std::pair<CellKey, const Compiled *>> &m_order;
    const QSet<CellKey> &m_circular;
    const bool m_anyCircular;
    int m_sheetNo = 0;
    CellStore *m_cells = nullptr;
    AfterLast m_last; // what block() hands on from one block to the next
};

void SheetFormulaEngine::evaluate(Workbook &book, const std::vector<std::pair<CellKey, const Compiled *>> &order,
                                  const QSet<CellKey> &circular, const BookState *sweep)
{
    Evaluation evaluateAt(book, order, circular);
    if (sweep) {
        const FastFormula::Op *ops = sweep->fullOps.data();
        const BookState::Step *steps = sweep->fullSteps.data();
        for (size_t n = 0; n < order.size(); ++n)
            evaluateAt(order[n].first, n, ops + steps[n].ops, steps[n + 1].ops - steps[n].ops);
    } else {
        for (size_t n = 0; n < order.size(); ++n) {
            const auto &ops = order[n].second->fast.ops();
            evaluateAt(order[n].first, n, ops.data(), ops.size());
        }
    }
    m_lastEvaluated = qsizetype(order.size());
}

void SheetFormulaEngine::checkLayouts(Workbook &book, BookState &st)
{
    const size_t sheets = size_t(book.sheetCount());
    bool same = st.slotsLayouts.size() == sheets;
    for (size_t n = 0; same && n < sheets; ++n)
        same = st.slotsLayouts[n] == book.sheet(int(n) + 1).cells.layout();
    if (same)
        return;
    st.slotsLayouts.resize(sheets);
    for (size_t n = 0; n < sheets; ++n)
        st.slotsLayouts[n] = book.sheet(int(n) + 1).cells.layout();
    ++st.slotsEpoch;
}

void SheetFormulaEngine::takeSlots(Workbook &book, BookState &st, size_t block)
{
    const size_t end = std::min(st.fullOrder.size(), (block + 1) << 6);
    int sheetNo = 0;
    CellStore *cells = nullptr;
    for (size_t at = block << 6; at < end; ++at) {
        const CellKey key = st.fullOrder[at].first;
        if (keySheet(key) != sheetNo) {
            sheetNo = keySheet(key);
            cells = book.hasSheet(sheetNo) ? &book.sheet(sheetNo).cells : nullptr;
        }
        st.fullPlaces[at] = {key, cells ? cells->formulaSlot(keyRow(key), keyCol(key)) : CellStore::FormulaSlot()};
    }
    st.fullSlotsTaken[block] = st.slotsEpoch;
}

void SheetFormulaEngine::buildFullOrder(Workbook &book, BookState &st)
{
    st.fullCircular.clear();
    QHash<CellKey, std::vector<CellKey>> readers;
    st.fullOrder = withFormulas(st, st.graph.orderAll(&st.fullCircular, &readers));
    st.fullOps.clear();
    st.fullSteps.clear();
    st.fullReaders.clear();
    st.fullPosition.clear();
    st.fullPosition.reserve(qsizetype(st.fullOrder.size()));
    for (const auto &entry : st.fullOrder) {
        st.fullPosition.insert(entry.first, uint32_t(st.fullSteps.size()));
        st.fullSteps.push_back({uint32_t(st.fullOps.size()), 0});
        const auto &ops = entry.second->fast.ops();
        st.fullOps.insert(st.fullOps.end(), ops.begin(), ops.end());
    }
    st.fullSteps.push_back({uint32_t(st.fullOps.size()), 0});
    const size_t count = st.fullOrder.size();
    for (size_t i = 0; i < count; ++i) {
        st.fullSteps[i].readers = uint32_t(st.fullReaders.size());
        if (const auto direct = readers.constFind(st.fullOrder[i].first); direct != readers.cend())
            for (CellKey reader : *direct)
                if (const auto it = st.fullPosition.constFind(reader); it != st.fullPosition.cend())
                    st.fullReaders.push_back(*it);
    }
    st.fullSteps.back().readers = uint32_t(st.fullReaders.size());
    // What each formula reaches inside its block: its readers there stand
    // higher in the same block, so going down the positions finds theirs done.
    // (A reader at or below its formula happens only on circular chains,
    // where no walk runs; it is left out regardless.)
    st.fullNear.assign(count, 0);
    for (size_t i = count; i-- > 0;) {
        uint64_t near = uint64_t(1) << (i & 63);
        for (uint32_t r = st.fullSteps[i].readers; r < st.fullSteps[i + 1].readers; ++r)
            if (const uint32_t reader = st.fullReaders[r]; reader > i && reader >> 6 == i >> 6)
                near |= st.fullNear[reader];
        st.fullNear[i] = near;
    }
    // Only the readers in later blocks stay listed.
    st.fullFar.assign((count + 63) / 64, 0);
    uint32_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t first = st.fullSteps[i].readers, end = st.fullSteps[i + 1].readers;
        st.fullSteps[i].readers = kept;
        for (uint32_t r = first; r < end; ++r)
            if (const uint32_t reader = st.fullReaders[r]; reader >> 6 > i >> 6) {
                st.fullReaders[kept++] = reader;
                st.fullFar[i >> 6] |= uint64_t(1) << (i & 63);
            }
    }
    st.fullSteps.back().readers = kept;
    st.fullReaders.resize(kept);
    st.reached.assign((count + 63) / 64, 0);
    // Taking every slot costs a fraction of ordering the graph.
    checkLayouts(book, st);
    st.fullPlaces.assign(count, {});
    st.fullSlotsTaken.assign((count + 63) / 64, 0);
    for (size_t block = 0; block < st.fullSlotsTaken.size(); ++block)
        takeSlots(book, st, block);
    st.planRoots.clear();
    st.planReached.clear();
    st.plan.clear();
    st.planOps.clear();
    st.fullOrderValid = true;
}

void SheetFormulaEngine::evaluateDependants(Workbook &book, BookState &st, const std::vector<CellKey> &roots)
{
    std::vector<uint32_t> rootPositions;
    rootPositions.reserve(roots.size());
    for (CellKey root : roots)
        if (const auto it = st.fullPosition.constFind(root); it != st.fullPosition.cend())
            rootPositions.push_back(*it);
    std::sort(rootPositions.begin(), rootPositions.end());
    rootPositions.erase(std::unique(rootPositions.begin(), rootPositions.end()), rootPositions.end());
    if (!st.planReached.empty() && rootPositions == st.planRoots) {
        if (st.plan.empty())
            makePlan(st);
        runPlan(book, st);
        return;
    }
    Evaluation evaluateAt(book, st.fullOrder, st.fullCircular);

    // The full order puts every formula after what it reads, so one pass up
    // the blocks of positions evaluates each reached formula after its
    // precedents. Entering a block, the marks its earlier ones left there
    // give, through fullNear, everything the change reaches in it at once;
    // those formulas mark their readers in later blocks and are evaluated in
    // order. Deciding which formula comes next thus waits on one look-up per
    // block, not on each formula's readers.
    st.planRoots = std::move(rootPositions);
    st.planReached.clear();
    st.plan.clear();
    st.planOps.clear();
    m_lastEvaluated = 0;
    if (st.planRoots.empty())
        return;
    uint64_t *marks = st.reached.data();
    for (uint32_t at : st.planRoots)
        marks[at >> 6] |= uint64_t(1) << (at & 63);
    size_t lastBlock = st.planRoots.back() >> 6;
    const BookState::Step *steps = st.fullSteps.data();
    const uint64_t *near = st.fullNear.data();
    const uint64_t *far = st.fullFar.data();
    const uint32_t *readers = st.fullReaders.data();
    const FastFormula::Op *ops = st.fullOps.data();
    checkLayouts(book, st);
    qsizetype evaluated = 0;
    for (size_t block = st.planRoots.front() >> 6; block <= lastBlock; ++block) {
        uint64_t entered = marks[block];
        if (!entered)
            continue;
        marks[block] = 0;
        uint64_t reached = 0;
        do {
            reached |= near[block << 6 | size_t(std::countr_zero(entered))];
            entered &= ~reached;
        } while (entered);
        for (uint64_t out = reached & far[block]; out; out &= out - 1) {
            const size_t at = block << 6 | size_t(std::countr_zero(out));
            for (uint32_t r = steps[at].readers; r < steps[at + 1].readers; ++r) {
                const size_t reader = readers[r];
                marks[reader >> 6] |= uint64_t(1) << (reader & 63);
                lastBlock = std::max(lastBlock, reader >> 6);
            }
        }
        st.planReached.push_back({uint32_t(block), reached});
        evaluated += std::popcount(reached);
        if (st.fullSlotsTaken[block] != st.slotsEpoch)
            takeSlots(book, st, block);
        evaluateAt.block(block, reached, steps, ops, st.fullPlaces.data());
    }
    m_lastEvaluated = evaluated;
}

void SheetFormulaEngine::makePlan(BookState &st) const
{
    size_t count = 0;
    for (const BookState::ReachedBlock &reached : st.planReached)
        count += size_t(std::popcount(reached.positions));
    st.plan.clear();
    st.plan.reserve(count + 1);
    st.planOps.clear();
    st.planSheets.clear();
    for (const BookState::ReachedBlock &reached : st.planReached)
        for (uint64_t bits = reached.positions; bits; bits &= bits - 1) {
            const uint32_t at = reached.block << 6 | uint32_t(std::countr_zero(bits));
            const CellKey key = st.fullOrder[at].first;
            st.plan.push_back({keySheet(key), keyRow(key), keyCol(key), at, uint32_t(st.planOps.size()), {}});
            if (std::none_of(st.planSheets.cbegin(), st.planSheets.cend(),
                             [&](const BookState::PlanSheet &p) { return p.sheet == keySheet(key); }))
                st.planSheets.push_back({keySheet(key), 0});
            st.planOps.insert(st.planOps.end(), st.fullOps.begin() + st.fullSteps[at].ops,
                              st.fullOps.begin() + st.fullSteps[at + 1].ops);
        }
    st.plan.push_back({0, 0, 0, 0, uint32_t(st.planOps.size()), {}});
}

void SheetFormulaEngine::runPlan(Workbook &book, BookState &st)
{
    // A plan exists only while the graph has no circular chain, and its cells
    // are decoded already: each step is its program and a store straight
    // into its cell's slot, the cost the full sweep pays per formula less the
    // bookkeeping around it. The slots are taken again whenever the sheet's
    // cells were laid out anew (a tile given back, cells moved or replaced).
    for (BookState::PlanSheet &p : st.planSheets) {
        if (!book.hasSheet(p.sheet))
            continue;
        CellStore &cells = book.sheet(p.sheet).cells;
        if (p.layout == cells.layout())
            continue;
        for (BookState::PlanStep &step : st.plan)
            if (step.sheet == p.sheet)
                step.slot = cells.formulaSlot(step.row, step.col);
        p.layout = cells.layout();
    }
    Evaluation evaluateAt(book, st.fullOrder, st.fullCircular);
    const BookState::PlanStep *steps = st.plan.data();
    const FastFormula::Op *ops = st.planOps.data();
    const size_t count = st.plan.size() - 1;
    int sheetNo = 0;
    CellStore *cells = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const BookState::PlanStep &step = steps[i];
        const FastFormula::Op *program = ops + step.ops;
        const size_t length = steps[i + 1].ops - step.ops;
        if (step.sheet != sheetNo) {
            sheetNo = 0;
            cells = nullptr;
            if (book.hasSheet(step.sheet)) {
                sheetNo = step.sheet;
                cells = &book.sheet(sheetNo).cells;
            }
        }
        double number;
        if (cells && step.slot && FastFormula::run(program, length, *cells, number))
            cells->setFormulaNumber(step.slot, step.row, step.col, withoutNegativeZero(number));
        else
            evaluateAt(cellKey(step.sheet, step.row, step.col), step.position, program, length);
    }
    m_lastEvaluated = qsizetype(count);
}

void SheetFormulaEngine::cellsChanged(Workbook &book, int sheet, const CellArea &area)
{
    BookState &st = state(book);
    if (st.stale)
        rebuild(book, st);
    std::vector<CellKey> roots;
    sync(book, st, sheet, area, roots);
    refreshNames(book, st, roots);
    if (st.formulas.isEmpty() || !book.hasSheet(sheet) || !book.sheet(sheet).setting(Setting::AutoRecalc))
        return;
    st.graph.forEachDependent(sheet, area, [&](CellKey k) { roots.push_back(k); });
    if (roots.empty())
        return;
    // Without circular chains the whole graph's order, once made, orders any
    // change's dependants too, at a fraction of a fresh ordering's cost.
    if (st.fullOrderValid && st.fullCircular.isEmpty()) {
        emit book.recalcStarted();
        evaluateDependants(book, st, roots);
        emit book.recalcEnded();
        return;
    }
    QSet<CellKey> circular;
    const std::vector<CellKey> order = st.graph.order(roots, &circular);
    for (CellKey k : order)
        st.circular.remove(k);
    st.circular.unite(circular);
    emit book.recalcStarted();
    evaluate(book, withFormulas(st, order), circular);
    emit book.recalcEnded();
    // A change reaching a large share of the formulas pays for the whole
    // order, which the next such change then uses.
    if (circular.isEmpty() && order.size() * 8 > size_t(st.formulas.size()))
        buildFullOrder(book, st);
}

void SheetFormulaEngine::recalculate(Workbook &book)
{
    BookState &st = state(book);
    if (st.stale)
        rebuild(book, st);
    std::vector<CellKey> renamed;
    refreshNames(book, st, renamed);
    if (!st.fullOrderValid)
        buildFullOrder(book, st);
    st.circular = st.fullCircular;
    evaluate(book, st.fullOrder, st.fullCircular, &st);
}

bool SheetFormulaEngine::isCircular(const Workbook &book, int sheet, int row, int col) const
{
    const auto st = m_states.value(&book);
    return st && st->circular.contains(cellKey(sheet, row, col));
}

QString SheetFormulaEngine::shiftReferences(const QString &formula, int formulaSheet, const ReferenceShift &shift)
{
    // Without the workbook, sheet names cannot be told apart: only references
    // without a sheet name are known to lie on the formula's own sheet.
    return ReferenceRewriter::shifted(formula, formulaSheet, shift, [](const QString &) { return 0; });
}

QString SheetFormulaEngine::shiftReferences(Workbook &book, const QString &formula, int formulaSheet,
                                            const ReferenceShift &shift)
{
    state(book).stale = true; // cells are moving: scan them again afterwards
    return ReferenceRewriter::shifted(formula, formulaSheet, shift,
                                      [&](const QString &name) { return book.sheetNumber(name); });
}

bool SheetFormulaEngine::checkRule(Workbook &book, int sheet, int row, int col, const QString &rule,
                                   const CellValue &candidate)
{
    QString text = FormulaParser::body(rule);
    if (text.isEmpty())
        return true;
    if (text.startsWith(u'<') || text.startsWith(u'>'))
        text = RangeText::cellText(row, col, false) + text;
    const FormulaTree tree = FormulaParser::parse(text);
    if (!tree)
        return true;
    const WorkbookCellSource cells(book);
    const CandidateCellSource source(cells, sheet, row, col, candidate);
    const auto accepted = Coercion::toBool(FormulaEvaluator(source, sheet, row, col).evaluate(*tree));
    return accepted && *accepted;
}

void SheetFormulaEngine::sheetRenamed(Workbook &book, const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    for (int n = 1; n <= book.sheetCount(); ++n) {
        CellStore &cells = book.sheet(n).cells;
        std::vector<std::tuple<int, int, QString>> changed;
        cells.forEach([&](int r, int c, const CellData &d) {
            if (!d.isFormula())
                return;
            const QString f = ReferenceRewriter::renamed(d.formula, oldName, newName);
            if (f != d.formula)
                changed.emplace_back(r, c, f);
        });
        for (const auto &[r, c, f] : changed)
            cells.setContent(r, c, cells.value(r, c), f);
    }
    state(book).stale = true;
}

QString SheetFormulaEngine::movedFormula(const QString &formula, int rows, int cols)
{
    return ReferenceRewriter::moved(formula, rows, cols);
}

} // namespace sheet::formula
