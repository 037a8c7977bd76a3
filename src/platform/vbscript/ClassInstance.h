#pragma once

#include "vbscript/ClassDef.h"

#include "automation/Object.h"
#include "automation/Variant.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace vbs {

class Engine;
class Module;

// An object of a script class. The host reaches its public members through
// dispatch like any other object; script code calls them directly.
class ClassInstance final : public automation::Object {
public:
    ClassInstance(Engine& engine, std::shared_ptr<const ClassDef> def);
    ~ClassInstance() override;

    // The object as a script object, null when it is another kind: one
    // compare of its type's identity (the class has no subclasses). Two
    // kinds never share that identity, whatever memory was reused.
    [[gnu::always_inline]] static ClassInstance* of(automation::Object* object)
    {
        return &typeid(*object) == &typeid(ClassInstance) ? static_cast<ClassInstance*>(object) : nullptr;
    }

    const automation::ClassInfo& classInfo() const override { return m_def->info; }
    automation::DispId memberId(QStringView name) const override;
    Variant invoke(automation::DispId id, unsigned kinds, automation::Args args) override;
    QString className() const override { return m_def->name; }

    const ClassDef& def() const { return *m_def; }
    // Whether its members may still run: the engine and the class's module
    // are there (else calls fail with error 440).
    bool alive() const { return !m_life.expired() && !m_def->home.expired(); }
    // Its class's serial while alive(), else ClassDef::GoneSerial.
    quint64 liveSerial() const { return m_def->liveSerial; }
    Variant& field(int index) { return m_fields[size_t(index)]; }

    // Runs Class_Initialize; called once right after creation.
    void initialize();
    // Member access from script code (private members allowed from inside).
    Variant get(const ClassDef::Member& member, std::vector<Variant>& args, bool asCall);
    void put(const ClassDef::Member& member, std::vector<Variant>& args, const Variant& value, bool isSet);

private:
    void runTerminate();
    // The class's module, alive for the call; error 440 when it is gone.
    std::shared_ptr<Module> home() const;
    // Fails when the engine or the class's module is gone.
    void checkHome() const;
    Variant dispatch(const ClassDef::Member& member, unsigned kinds, std::vector<Variant>& list);
    Engine& m_engine;
    std::shared_ptr<const ClassDef> m_def;
    std::vector<Variant> m_fields;
    std::weak_ptr<int> m_life;
    bool m_initialized = false;
};

} // namespace vbs
