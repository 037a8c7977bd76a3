#pragma once

#include "automation/ClassInfo.h"
#include "automation/Object.h"
#include "automation/Variant.h"

#include <functional>

// A script-visible object that stands for one made on its first use: scripts
// can be given it at start although making it may fail (a component whose
// registration cannot be read), and only a script that uses it meets the
// failure, as the error of that use. Every member reaches the object `make`
// gives; `make` runs again on each use until it succeeds.
class FirstUseObject : public automation::Object {
public:
    explicit FirstUseObject(std::function<automation::Variant()> make);

    // The made object's class once it exists; an empty "Object" class before,
    // so that looking at the object makes nothing.
    const automation::ClassInfo &classInfo() const override;
    automation::DispId memberId(QStringView name) const override;
    automation::Variant invoke(automation::DispId id, unsigned kinds, automation::Args args) override;
    QString className() const override;

private:
    automation::Object &made() const;

    std::function<automation::Variant()> m_make;
    mutable automation::Variant m_made;
};
