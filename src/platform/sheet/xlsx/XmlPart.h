#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamNamespaceDeclarations>

#include "sheet/ImageBudget.h"

namespace sheet {

// Refuses a package that cannot be changed part by part: SheetError(BadImage).
[[noreturn]] void cannotChangePackage(const QString &path, const QString &why);
// Text for XML character data and attribute values. Control characters,
// which XML 1.0 cannot carry, take Excel's own escape ("_x0001_").
QString escapedXml(const QString &text);

// A small XML part of a package held as its text, with its elements located
// and edits kept aside until bytes() applies them: whatever no edit touches
// keeps its characters, so the part changes by what was asked and no more.
// UTF-8 parts only (a byte order mark is kept); a document type, an entity
// or XML that is not well-formed is refused (cannotChangePackage).
class XmlPart {
public:
    // One element: where its tags lie in the text.
    struct Element {
        QString local, qualified, ns;
        QXmlStreamAttributes attributes;
        QXmlStreamNamespaceDeclarations declarations; // those of its own start tag
        QString text;           // character data directly inside
        qsizetype start = 0;    // the start tag's "<"
        qsizetype startEnd = 0; // after the start tag's ">"
        qsizetype endStart = 0; // the end tag's "<" (startEnd for an empty element)
        qsizetype end = 0;      // after the element
        int parent = -1;
        int children = 0;
        bool empty = false; // written as <x/>

        // An attribute without a prefix; "" when there is none.
        QString attr(QLatin1String name) const;
        bool has(QLatin1String name) const;
    };

    // path names the package, for refusals. What the part holds in memory
    // (its text, its elements) is charged to `budget` as it is parsed; a
    // part that passes it is refused before it takes more.
    XmlPart(const QString &path, const QString &name, const QByteArray &bytes, ImageBudget &budget);

    // The memory all parts of a package changed at once may hold.
    static constexpr qint64 kMaxHeldBytes = qint64(128) << 20;
    // "…its parts would take more than the 128 MiB…"
    static QString tooLarge();

    const QString &name() const { return m_name; }
    const Element &at(int i) const { return m_elements[i]; }
    int root() const { return 0; }
    // The first element of that local name whose parent is `parent` (any
    // parent for -2); -1 when there is none.
    int find(QStringView local, int parent = -2) const;
    QList<int> all(QStringView local, int parent = -2) const;
    // The prefix of an element's name with its colon ("x:"), or "".
    QString prefix(int i) const;

    void remove(int i);
    void insertAfterStart(int i, const QString &xml);
    void appendChild(int i, const QString &xml);
    // Sets the value of an attribute the start tag has (nothing else when it has none).
    void setAttribute(int i, QLatin1String name, const QString &value);

    bool changed() const { return !m_edits.isEmpty(); }
    QByteArray bytes() const;

private:
    struct Edit {
        qsizetype pos, length;
        QString with;
    };

    void edit(qsizetype pos, qsizetype length, const QString &with) { m_edits.append({pos, length, with}); }
    void openEmpty(int i, const QString &xml);
    void parse(const QString &path, ImageBudget &budget);

    QString m_name;
    QString m_text;
    bool m_bom = false;
    QList<Element> m_elements;
    QList<Edit> m_edits;
};

} // namespace sheet
