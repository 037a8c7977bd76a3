#pragma once

#include <QVariant>

#include <memory>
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
// they agree with the database again.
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
    void commit();
    // Rolls back the transaction begun here or by an enclosing one.
    void rollback();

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
        std::vector<Held> held;
    };

    void bind(const dao::Recordset &recordset);

    static State *s_active;
    State m_own;
    State *m_state;
};
