#pragma once

#include "automation/ClassInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

#include <functional>
#include <vector>

// A script-visible object whose members are given as functions: the form in
// which the host hands scripts the services whose own classes are small (or
// not built out yet). A member read or call runs `call` with the arguments;
// an assignment runs `assign` with the value (the caller's own variable when
// it was passed by reference, so a member may correct it); a member without
// `assign` refuses assignments (error 383, read-only).
class ServiceObject : public automation::Object {
public:
    struct Member {
        QString name;
        std::function<automation::Variant(automation::Args)> call;
        std::function<void(automation::Variant &)> assign = {};
    };

    ServiceObject(QString className, std::vector<Member> members);

    const automation::ClassInfo &classInfo() const override { return m_info; }
    automation::DispId memberId(QStringView name) const override;
    automation::Variant invoke(automation::DispId id, unsigned kinds, automation::Args args) override;
    QString className() const override { return m_className; }

private:
    QString m_className;
    std::vector<Member> m_members;
    automation::ClassInfo m_info;
};
