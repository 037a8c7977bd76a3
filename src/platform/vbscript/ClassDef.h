#pragma once

#include "vbscript/Procedure.h"

#include "automation/ClassInfo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace vbs {

// A compiled script class: its fields and members. Member ids count from 1
// in declaration order (fields first); 0 is the default member.
struct ClassDef {
    ClassDef();
    QString name;
    quint64 serial;                            // unique for the process's life
    // The serial while the class's module (and so its engine) is there,
    // GoneSerial (no class's serial) once it has gone: a member site tests
    // class and liveness in one compare with it (see Module::retireClasses).
    mutable quint64 liveSerial;
    static constexpr quint64 GoneSerial = ~quint64(0);
    QStringList fieldNames;
    std::vector<bool> fieldPublic;
    QHash<QString, int> fieldIndex;            // lower-case name -> field
    std::vector<Procedure::FixedArray> fixedFields;

    struct Member {
        QString name;
        bool isPublic = true;
        int field = -1;                        // a public field
        ProcedurePtr method;                   // Sub or Function
        ProcedurePtr get, let, set;            // Property procedures
        // What a read calls: the Sub or Function, else the Property Get.
        const ProcedurePtr& reader() const { return method ? method : get; }
        // What a store calls: Set's, or Let's (Set's where there is no Let).
        const ProcedurePtr& writer(bool isSet) const { return isSet ? set : (let ? let : set); }
    };
    std::vector<Member> members;               // id = index + 1
    QHash<QString, int> memberIndex;           // lower-case name -> index
    int defaultMember = -1;
    ProcedurePtr initialize, terminate;
    Module* module = nullptr;
    // Expires when a Reset has freed the module; objects of the class that
    // outlive it then fail their calls instead of running freed code.
    std::weak_ptr<Module> home;
    automation::ClassInfo info;                // type information for the host

    Member& memberNamed(const QString& name);
    const Member* find(const QString& lowerName) const
    {
        auto it = memberIndex.constFind(lowerName);
        return it == memberIndex.constEnd() ? nullptr : &members[*it];
    }
    void buildInfo();
    bool isFixedField(int index) const
    {
        for (const auto& fixed : fixedFields) {
            if (fixed.slot == index)
                return !fixed.upperBounds.empty();
        }
        return false;
    }
};

} // namespace vbs
