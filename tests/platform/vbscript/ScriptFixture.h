#pragma once

#include "vbscript/ScriptControl.h"

#include "automation/ClassBuilder.h"
#include "automation/Error.h"

#include <QString>
#include <QStringList>

// Host objects the tests give to scripts, and a runner that collects what
// the script printed.
namespace vbstest {

// "Out": Echo collects lines; a collection (Count, Item, enumerator);
// members with by-reference parameters and a default property let.
class Host : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QStringList lines;
    QString KeyName;
    std::vector<automation::Variant> items;
    int calls = 0;

    void Echo(automation::Args values);
    int Count() const { return int(items.size()); }
    automation::Variant Item(int index) const;
    automation::Variant NewEnum() const;
    void Clamp(int& value) const;
    void Swap(automation::Variant& a, automation::Variant& b) const { std::swap(a, b); }
    void Fail() const;
    QString keyName() const { return KeyName; }
    void setKeyName(const QString& value) { KeyName = value; }
    int Describe(const automation::Variant& what) const { return what.isMissing() ? -1 : what.toLong(); }
    int Bump(int value) { ++calls; return value + 1; }
};

// A collection without an enumerator member: For Each walks Count/Item.
class Bag : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    QStringList values;
    int Count() const { return int(values.size()); }
    QString Item(int index) const { return values.value(index - 1); }
};

struct Outcome {
    QString output;          // Echo lines joined by "|"
    int errorNumber = 0;
    int line = 0;
    int column = 0;
    QString text;
    QString description;
};

// Adds `code` to a fresh control with "Out" (a Host) and reports what
// happened. The code runs twice, with the engine's fast paths on and off:
// a difference between the two (a fast path departing from the general
// rules) fails the running test.
Outcome run(const QString& code);
// One run, fast paths on or off.
Outcome runOnce(const QString& code, bool fastPaths);

} // namespace vbstest
