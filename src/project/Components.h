#pragma once

#include "Component.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The project's component registry, read from sheet 2 ("Components") of the
// project workbook when it is created (columns ID, ObjType, File, AutoLoad,
// ObjID, ObjName, Lib) and rewritten there by Update. Records are keyed by
// runtime key.
class Components {
public:
    enum ObjTypes : qint16 { FormType = 1, ModuleType = 2, LibraryType = 5 };
    static constexpr int SheetNumber = 2;

    QString CurId;
    QString CurObjId;
    bool Modified = false;

    Component *Add(const QString &ObjID, const QString &File = {}, qint16 ObjType = 0, bool AutoLoad = false,
                   const QString &ObjName = {}, const QString &Lib = {});
    // A runtime key (text) or a 1-based position; the message and nothing otherwise.
    Component *Item(const QVariant &key);
    int Count() const { return int(m_records.size()); }
    void Delete(const QVariant &key);
    // Like Item, without the message.
    bool Has(const QVariant &key) const { return find(key) >= 0; }
    QString IDbyObjID(const QString &ObjID) const;
    bool HasObjID(const QString &ObjID) const;
    bool HasObjName(const QString &ObjName) const;
    bool HasLib(const QString &ObjName) const;
    QString IDbyObjName(const QString &name) const;
    QString ObjNamebyObjID(const QString &ObjID) const;
    bool HasFile(const QString &file) const;
    // The own forms and modules whose files could not be loaded, by file name.
    QStringList MissingFiles() const;
    void Update();
    bool LoadModules(bool All = true);
    bool LoadForms(bool AllForms = true);

    QString keyAt(int position) const { return m_records[std::size_t(position)].key; }

private:
    struct Record {
        QString key;
        std::unique_ptr<Component> component;
    };
    int find(const QVariant &key) const;
    // Positions found through the look-up tables, checked against the record
    // at that position; a table found out of date is made anew. A name not in
    // the registry costs one walk, as before.
    int positionOfKey(const QString &key) const;
    int positionOfObjID(const QString &ObjID) const;
    void rebuildLookups() const;
    void notFound(const QVariant &key) const;
    void removeAt(int position);
    void read();

    std::vector<Record> m_records;
    // Records are looked up by key and by ObjID for each module and form
    // several times on every Save: without tables a Save grew with the square
    // of the project's size.
    mutable QHash<QString, int> m_positionByKey; // case-folded key
    mutable QHash<QString, int> m_positionByObjID;
    friend Components &createComponents();
};

namespace Globals {
// The one registry, created on first use (it then reads the project workbook).
Components &ProjectComponents();
void releaseProjectComponents();
} // namespace Globals
