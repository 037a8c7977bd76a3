#pragma once

#include "Branch.h"

#include "automation/Enumerator.h"
#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <vector>

namespace sheet {
class F1Book;
}

// The project's menu tree (App.Branches, "Menu" to scripts): an ordered
// collection of labels keyed by ID without case, kept on sheet 1 of the
// project workbook.
class Branches : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    static constexpr int SheetNumber = 1;

    bool Modified = false;

    // Reads sheet 1 of a project workbook from row 2 down to the first empty
    // ID. A repeated ID or an icon number beyond 16 bits raises.
    static automation::Ref<Branches> load(const sheet::F1Book &projectWorkbook);

    // Add/Insert/Append raise the collection's error for an ID already used
    // or a BeforeID/AfterID that names no label; nothing is added then.
    automation::Ref<Branch> Add(const QString &ID, const QString &Name = {}, const QString &ParentID = {},
                                const QString &FormKey = {}, int16_t Icon = 0);
    automation::Ref<Branch> Insert(const QString &ID, const QString &BeforeID, const QString &Name = {},
                                   const QString &ParentID = {}, const QString &FormKey = {}, int16_t Icon = 0);
    automation::Ref<Branch> Append(const QString &ID, const QString &AfterID, const QString &Name = {},
                                   const QString &ParentID = {}, const QString &FormKey = {}, int16_t Icon = 0);
    // A key (text, without case) or a 1-based position; the not-found message
    // and nothing otherwise.
    automation::Ref<Branch> Item(const automation::Variant &vntIndexID) const;
    int32_t Count() const { return int32_t(m_branches.size()); }
    void Delete(const automation::Variant &vntIndexID);
    automation::Ref<automation::Enumerator> NewEnum() const;
    // Writes the collection to sheet 1; errors are skipped step by step.
    void Update();
    bool Has(const automation::Variant &vntName) const { return find(vntName) >= 0; }
    QString IDbyName(const QString &Name) const;
    QString IDbyFormKey(const QString &sFormKey) const;
    // Every label that opens the form of oldKey (without case) opens newKey
    // instead, and the tree is marked modified when one did; the number moved.
    // An empty oldKey moves nothing: it marks the labels that open no form.
    int MoveFormKey(const QString &oldKey, const QString &newKey);
    // Rebuilds the run-time menu tree without form links.
    void Refresh();

    // The label at a 1-based position, without a message.
    automation::Ref<Branch> at(int position) const { return m_branches[std::size_t(position - 1)]; }

private:
    int find(const automation::Variant &index) const; // 0-based, -1 when none
    int positionOfKey(const QString &key) const;
    automation::Ref<Branch> insertAt(std::size_t position, const QString &ID, const QString &Name,
                                     const QString &ParentID, const QString &FormKey, int16_t Icon);
    void notFound(const automation::Variant &index) const;

    std::vector<automation::Ref<Branch>> m_branches;
};
