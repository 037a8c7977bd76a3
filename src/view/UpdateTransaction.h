#pragma once

#include "automation/Error.h"

#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace dao {
class Recordset;
class Workspace;
} // namespace dao

// The transaction around writing fields back to a recordset. The first one
// made (for a lone field, or for all fields of a view) begins a transaction
// of the recordset's workspace when none is open there and ends it; those
// made while it lives join it. Inside a transaction the user's script
// already opened, it joins that one and leaves the ending to the script.
// A rollback also puts the recordset's held rows back as they were, so that
// they agree with the database again. Once rolled back, the writes of every
// enclosing update are gone too: each of them sees it through rolledBack()
// and reports failure, never a save that did not happen.
class UpdateTransaction {
public:
    // Opened around the writes of several fields: the first recordset written
    // decides the workspace.
    UpdateTransaction();
    explicit UpdateTransaction(const std::shared_ptr<dao::Recordset> &recordset);
    ~UpdateTransaction();
    UpdateTransaction(const UpdateTransaction &) = delete;
    UpdateTransaction &operator=(const UpdateTransaction &) = delete;

    // Before the current record's column is written.
    void noteWrite(const std::shared_ptr<dao::Recordset> &recordset, int column);
    // The outermost one commits what it began; the others leave it open.
    // A commit the engine refuses raises, with the rows held put back.
    void commit();
    // Rolls back the transaction begun here or by an enclosing one; the
    // error, when given, is the cause the enclosing updates report.
    void rollback(const std::optional<automation::Error> &cause = std::nullopt);
    // The transaction this one began or joined was rolled back.
    bool rolledBack() const { return m_state->rolledBack; }
    const std::optional<automation::Error> &cause() const { return m_state->cause; }

private:
    struct Held {
        std::weak_ptr<dao::Recordset> recordset;
        int row;
        int column;
        QVariant value;
    };
    struct State {
        std::shared_ptr<dao::Workspace> workspace;
        bool bound = false;
        bool open = false;
        bool rolledBack = false;
        std::optional<automation::Error> cause;
        std::vector<Held> held;
    };

    void bind(const dao::Recordset &recordset);
    // Puts the rows held back as they were before the writes.
    void restoreHeld();

    static State *s_active;
    State m_own;
    State *m_state;
};
