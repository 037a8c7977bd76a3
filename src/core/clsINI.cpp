#include "clsINI.h"
#include "FileError.h"
#include "fileio/AtomicFile.h"
#include "fileio/InputFile.h"
#include "fileio/TextDecoding.h"
#include "ui/MessageText.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

bool clsINI::sameName(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

clsINI::Section *clsINI::findSection(const QString &name)
{
    for (Section &s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const clsINI::Section *clsINI::findSection(const QString &name) const
{
    return const_cast<clsINI *>(this)->findSection(name);
}

int clsINI::findEntry(const Section &section, const QString &name)
{
    for (int i = 0; i < section.entries.size(); ++i)
        if (sameName(section.entries[i].name, name))
            return i;
    return -1;
}

bool clsINI::RemoveSection(const QString &section)
{
    for (int i = 0; i < m_sections.size(); ++i) {
        if (sameName(m_sections[i].name, section)) {
            m_sections.removeAt(i);
            return true;
        }
    }
    return false;
}

bool clsINI::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool clsINI::ValueExists(const QString &section, const QString &valueName) const
{
    const Section *s = findSection(section);
    return s && findEntry(*s, valueName) >= 0;
}

QString clsINI::ValueName(const QString &section, qint32 index) const
{
    const Section *s = findSection(section);
    if (!s || index < 1 || index > s->entries.size())
        return QString();
    return s->entries[index - 1].name;
}

bool clsINI::RemoveValue(const QString &section, const QString &valueName)
{
    Section *s = findSection(section);
    if (!s)
        return false;
    const int i = findEntry(*s, valueName);
    if (i < 0)
        return false;
    s->entries.removeAt(i);
    return true;
}

bool clsINI::AddValue(const QString &section, const QString &valueName, const QString &lValue)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.append({section, {}});
        s = &m_sections.last();
    } else if (findEntry(*s, valueName) >= 0) {
        return false;
    }
    s->entries.append({valueName, lValue});
    return true;
}

qint32 clsINI::ValuesCount(const QString &section) const
{
    const Section *s = findSection(section);
    return s ? static_cast<qint32>(s->entries.size()) : -1;
}

void clsINI::setValue(const QString &section, const QString &valueName, const QString &newValue)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.append({section, {{valueName, newValue}}});
        return;
    }
    const int i = findEntry(*s, valueName);
    if (i >= 0)
        s->entries[i].value = newValue;
    else
        s->entries.append({valueName, newValue});
}

QString clsINI::value(const QString &section, const QString &valueName) const
{
    const Section *s = findSection(section);
    if (!s)
        return QString();
    const int i = findEntry(*s, valueName);
    return i >= 0 ? s->entries[i].value : QString();
}

QString clsINI::SectionName(qint32 index) const
{
    if (index < 1 || index > m_sections.size())
        return QString();
    return m_sections[index - 1].name;
}

bool clsINI::AddSection(const QString &section)
{
    if (findSection(section))
        return false;
    m_sections.append({section, {}});
    return true;
}

static QString trimBlanks(const QString &line)
{
    // Only spaces are blanks; tabs are text.
    int start = 0;
    int end = line.size();
    while (start < end && line.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.mid(start, end - start);
}

namespace {
// A value holding ";" is written between double quotes (inner ones doubled),
// since a ";" otherwise starts a comment; every other value as it is.
QString writtenValue(const QString &value)
{
    if (!value.contains(QLatin1Char(';')))
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// name="…;…": such a quoted value, and only one holding ";" (which no file
// written before could keep), is read whole; other lines read as ever. What
// follows the closing quote is the line's rest.
bool quotedEntry(const QString &line, QString &name, QString &value, QString &rest)
{
    const int eq = line.indexOf(QLatin1Char('='));
    const int comment = line.indexOf(QLatin1Char(';'));
    if (eq < 1 || (comment >= 0 && comment < eq) || eq + 1 >= line.size() || line.at(eq + 1) != QLatin1Char('"'))
        return false;
    QString text;
    for (int i = eq + 2; i < line.size(); ++i) {
        if (line.at(i) != QLatin1Char('"')) {
            text += line.at(i);
            continue;
        }
        if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
            text += QLatin1Char('"');
            ++i;
            continue;
        }
        if (!text.contains(QLatin1Char(';')))
            return false;
        name = line.left(eq);
        value = text;
        rest = line.mid(i + 1);
        return true;
    }
    return false;
}
} // namespace

void clsINI::parseText(const QString &text)
{
    m_sections.clear();
    m_linesAtStart.clear();
    m_unreadReason.clear();
    // Lines end at CR LF, a lone CR, or (unlike the original format, so that
    // files edited on Linux read the same) a lone LF.
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));

    Section *current = nullptr;
    // Comments and lines of no use, kept for what follows them.
    QStringList kept;
    for (const QString &raw : lines) {
        const QString trimmed = trimBlanks(raw);
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(QLatin1Char(';'))) {
            kept.append(raw);
            continue;
        }
        if (current) {
            QString name, value, rest;
            if (quotedEntry(trimmed, name, value, rest)) {
                current->entries.append({name, value, std::exchange(kept, {}), rest});
                continue;
            }
        }
        QString line = trimmed;
        const int comment = line.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            line.truncate(comment);
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            if (close >= 2) {
                m_sections.append({line.mid(1, close - 1), {}, std::exchange(kept, {}), trimmed.mid(close + 1)});
                current = &m_sections.last();
            } else {
                kept.append(raw);
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (current && eq >= 1)
            current->entries.append({line.left(eq), line.mid(eq + 1), std::exchange(kept, {}),
                                     comment >= 0 ? trimmed.mid(comment) : QString()});
        else
            kept.append(raw);
    }
    (m_sections.isEmpty() ? m_linesAtStart : m_sections.last().linesAfter) = kept;
}

QString clsINI::toText() const
{
    QString out;
    const auto put = [&out](const QStringList &lines) {
        for (const QString &line : lines)
            out += line + QStringLiteral("\r\n");
    };
    put(m_linesAtStart);
    for (const Section &s : m_sections) {
        put(s.linesBefore);
        out += QLatin1Char('[') + s.name + QLatin1Char(']') + s.rest + QStringLiteral("\r\n");
        for (const Entry &e : s.entries) {
            put(e.linesBefore);
            // After a value written without quotes, only the rest's comment
            // may follow: a blank or text before its ";" would read back as
            // part of the value.
            QString rest = e.rest;
            if (!e.value.contains(QLatin1Char(';'))) {
                const int comment = rest.indexOf(QLatin1Char(';'));
                rest = comment >= 0 ? rest.mid(comment) : QString();
            }
            out += e.name + QLatin1Char('=') + writtenValue(e.value) + rest + QStringLiteral("\r\n");
        }
        out += QStringLiteral("\r\n");
        put(s.linesAfter);
    }
    return out;
}

void clsINI::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    m_codePage = 0;
    m_byteOrderMark = false;
    m_sections.clear();
    m_linesAtStart.clear();
    m_unreadReason.clear();
    const QFileInfo info(fileName);
    // Hidden files (a leading dot here) and folders count as missing, as hidden or system
    // files did.
    if (fileName.isEmpty() || !info.exists() || info.isDir() || info.isHidden())
        return;
    QString reason;
    const std::optional<QByteArray> bytes = fileio::InputFile::read(fileName, fileio::InputFile::SettingsLimit, &reason);
    if (!bytes) {
        m_unreadReason = reason;
        throw FileError(FileError::PathFileAccessError,
                        QStringLiteral("Path/File access error: '%1': %2").arg(ui::quoted(fileName), reason));
    }
    // The file may come from an older program, in the locale's ANSI code
    // page: it is read as scripts and add-ins are, and written back in it.
    parseText(fileio::TextDecoding::decode(*bytes));
    m_codePage = fileio::TextDecoding::codePageOf(*bytes);
    m_byteOrderMark = bytes->startsWith("\xEF\xBB\xBF");
}

bool clsINI::UpdateFile() const
{
    if (m_fileName.isEmpty())
        return false;
    // The store of a file that could not be read holds none of its entries:
    // writing it would replace them all.
    if (!m_unreadReason.isEmpty())
        throw FileError(FileError::PathFileAccessError,
                        QStringLiteral("Path/File access error: '%1': %2").arg(ui::quoted(m_fileName), m_unreadReason));
    // Written whole beside the old file and renamed over it, so a failed
    // write never leaves half a file.
    fileio::AtomicFile file(m_fileName);
    if (!file.open())
        throw FileError(FileError::PermissionDenied,
                        QStringLiteral("Permission denied: '%1': %2").arg(ui::quoted(m_fileName), file.errorString()));
    QByteArray bytes = fileio::TextDecoding::encode(toText(), m_codePage);
    if (m_byteOrderMark && m_codePage == 0)
        bytes.prepend("\xEF\xBB\xBF");
    if (!file.write(bytes) || !file.commit())
        throw FileError(FileError::PathFileAccessError,
                        QStringLiteral("Path/File access error: '%1': %2").arg(ui::quoted(m_fileName), file.errorString()));
    return true;
}
