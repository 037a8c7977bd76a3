#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A form's undo history: a ring of up to eleven whole-workbook snapshots (sheet
// blobs) with captions, kept in memory only. Slots are numbered 1…11; after
// slot 11 the next save goes to slot 1. Redo can reach slots beyond the
// current one that earlier undos left behind.
//
// The history also keeps its save point, the state last loaded or saved, as a
// text editor does: a snapshot brought back by undo or redo is unchanged only
// when it is that state, so undoing part of the edits, or past a save, still
// leaves a change to save.
class FormSnapshots {
public:
    static constexpr int Slots = 11;

    // capture: the workbook as a blob, nothing after "Low memory".
    // restore: the blob back into the workbook, false after "Low memory";
    //   `saved` tells whether the blob is the state last loaded or saved.
    // reactivate: shows the form on the designer again after a restore.
    FormSnapshots(std::function<std::optional<QByteArray>()> capture,
                  std::function<bool(const QByteArray &, bool saved)> restore, std::function<void()> reactivate);

    // Restarts the history with the present workbook, captioned "".
    void SnapReset();
    // The same, with the present workbook already at hand as a blob.
    void SnapResetTo(const QByteArray &blob);
    void SnapSave(const QString &text);
    void SnapLoad();
    void DoUndo();
    void DoRedo();
    QString GetSnapNameUndo() const;
    QString GetSnapNameRedo() const;
    // The workbook now is the state just loaded or written (`blob`): the new
    // save point. The snapshot the workbook stands at takes that state, which
    // may hold what the save packed or a change that took no snapshot.
    void markSaved(const QByteArray &blob);

    int count() const { return m_count; }
    int position() const { return m_position; }
    int last() const { return m_last; }

private:
    void clear();
    void store(const QByteArray &blob, const QString &text);

    std::function<std::optional<QByteArray>()> m_capture;
    std::function<bool(const QByteArray &, bool)> m_restore;
    std::function<void()> m_reactivate;
    QList<QByteArray> m_images{QByteArray()};   // slot 0 is never used
    QStringList m_captions{QString()};
    int m_position = 0;   // the slot the workbook matches now; 0 = none
    int m_count = 0;
    int m_last = 0;       // the slot the newest save wrote
    int m_current = 0;    // the slot last stored or brought back; 0 = none
    QByteArray m_saved;   // the state last loaded or saved; null = none
};
