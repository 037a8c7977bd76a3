#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One settings file of sections and name/value lines, kept whole in memory.
// Setting FileName reads the file; UpdateFile writes the whole copy back,
// except over a file that exists but could not be read. The file is the
// user's: its comments and the lines the store does not use are written
// back where they were read (blank lines and spacing are not kept).
// Names keep their written form and compare without case; the first section
// (and in it the first entry) of a name wins every look-up.
class clsINI {
public:
    bool RemoveSection(const QString &section);
    bool SectionExists(const QString &section) const;
    bool UpdateFile() const;
    bool ValueExists(const QString &section, const QString &valueName) const;
    QString ValueName(const QString &section, qint32 index) const;
    bool RemoveValue(const QString &section, const QString &valueName);
    bool AddValue(const QString &section, const QString &valueName, const QString &lValue = QString());
    qint32 ValuesCount(const QString &section) const;
    void setValue(const QString &section, const QString &valueName, const QString &newValue);
    QString value(const QString &section, const QString &valueName) const;
    QString SectionName(qint32 index) const;
    bool AddSection(const QString &section);
    qint32 SectionsCount() const { return static_cast<qint32>(m_sections.size()); }
    void setFileName(const QString &fileName);
    QString FileName() const { return m_fileName; }

    // The file's text as UpdateFile writes it.
    QString toText() const;
    // Replaces the store with what the text holds (the file-format rules).
    void parseText(const QString &text);

private:
    // Comment lines and lines of no use to the store, as read, go with what
    // follows them (they describe it), those at the end of the file with the
    // last section; `rest` is what followed the value or the section's "]"
    // on its own line (a comment), written back after it.
    struct Entry {
        QString name;
        QString value;
        QStringList linesBefore = {};
        QString rest = {};
    };
    struct Section {
        QString name;
        QList<Entry> entries;
        QStringList linesBefore = {};
        QString rest = {};
        QStringList linesAfter = {};
    };

    Section *findSection(const QString &name);
    const Section *findSection(const QString &name) const;
    static int findEntry(const Section &section, const QString &name);
    static bool sameName(const QString &a, const QString &b);

    QString m_fileName;
    QList<Section> m_sections;
    // The kept lines of a file without sections: written first, so that an
    // entry line among them stays outside every section.
    QStringList m_linesAtStart;
    // Why the file named could not be read; "" once it was read (or missing).
    QString m_unreadReason;
    // How the file was written: UTF-8 (0, with or without a byte-order mark)
    // or an ANSI code page; it is written back so.
    int m_codePage = 0;
    bool m_byteOrderMark = false;
};
