/*
 * Keeps a group of recordset writes and the rows held in memory in step with one workspace
 * transaction. The outermost object owns the state, and those made during its life share it
 * through s_active, so it must outlive them. Each write is noted before it happens, and then
 * commit drops the notes or rollback puts the old values back. An owner destroyed without a commit
 * rolls back.
 */
#include "UpdateTransaction.h"

#include "dao/DBEngine.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "dao/Workspace.h"

#include <algorithm>

UpdateTransaction::State *UpdateTransaction::s_active = nullptr;

namespace {
std::shared_ptr<dao::Workspace> workspaceOf(const dao::Recordset &recordset)
{
    // A recordset is traced to its workspace by the connection it shares with one of the
    // workspace's databases; null when none matches.
    dao::DBEngine &engine = dao::DBEngine::instance();
    for (int i = 0; i < engine.workspaceCount(); ++i) {
        auto workspace = engine.workspaces(i);
        for (const auto &database : workspace->databases())
            if (database && database->connection() == recordset.connection())
                return workspace;
    }
    return nullptr;
}
} // namespace

UpdateTransaction::UpdateTransaction()
    : m_state(s_active ? s_active : &m_own)
{
    if (m_state == &m_own)
        s_active = &m_own;
}

UpdateTransaction::UpdateTransaction(const std::shared_ptr<dao::Recordset> &recordset)
    : UpdateTransaction()
{
    bind(*recordset);
}

void UpdateTransaction::bind(const dao::Recordset &recordset)
{
    if (m_state->bound)
        return;
    // Set even when no transaction is begun here, so a later recordset cannot bind the state to
    // another workspace.
    m_state->bound = true;
    m_state->workspace = workspaceOf(recordset);
    if (m_state->workspace && !m_state->workspace->inTransaction()) {
        m_state->workspace->beginTrans();
        m_state->open = true;
    }
}

UpdateTransaction::~UpdateTransaction()
{
    if (m_state != &m_own)
        return;
    s_active = nullptr;
    try {
        rollback();
    } catch (...) {
    }
}

void UpdateTransaction::noteWrite(const std::shared_ptr<dao::Recordset> &recordset, int column)
{
    if (m_state->open)
        m_state->held.push_back({recordset, recordset->currentRow(), column,
                                 recordset->heldValue(recordset->currentRow(), column)});
}

void UpdateTransaction::commit()
{
    if (m_state != &m_own || !m_own.open)
        return;
    // A handler may have ended it already.
    if (!m_own.workspace->inTransaction()) {
        m_own.open = false;
        m_own.held.clear();
        return;
    }
    try {
        m_own.workspace->commitTrans();
    } catch (const automation::Error &error) {
        // The engine took the writes back: so do the rows held.
        m_own.rolledBack = true;
        m_own.cause = error;
        restoreHeld();
        m_own.open = false;
        throw;
    }
    m_own.open = false;
    m_own.held.clear();
}

// A column written from A to B to C is held as A, then B; going backwards restores B first and A
// last. Recordsets already destroyed are passed over.
void UpdateTransaction::restoreHeld()
{
    // Latest first, so a row written twice ends on its first value.
    std::for_each(m_state->held.rbegin(), m_state->held.rend(), [](const Held &held) {
        if (auto recordset = held.recordset.lock())
            recordset->restoreHeldValue(held.row, held.column, held.value);
    });
    m_state->held.clear();
}

void UpdateTransaction::rollback(const std::optional<automation::Error> &cause)
{
    if (!m_state->open)
        return;
    // Marked closed first, so a second call, or the owner's destructor, finds nothing left to
    // undo.
    m_state->open = false;
    m_state->rolledBack = true;
    m_state->cause = cause;
    restoreHeld();
    if (m_state->workspace->inTransaction())
        m_state->workspace->rollback();
}
