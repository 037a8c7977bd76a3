#include "DefaultLocale.h"
#include "core/FileError.h"
#include "core/clsINI.h"
#include "fileio/InputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

clsINI parse(const char *text)
{
    clsINI ini;
    ini.parseText(QString::fromUtf8(text));
    return ini;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(clsINI, ParseRules)
{
    clsINI ini = parse("x=1\r\n"
                       "[A]\r\n"
                       "   ; indented comment\r\n"
                       "key=value  ; comment\r\n"
                       "empty=\r\n"
                       "=novalue\r\n"
                       "noequals\r\n"
                       " name = spaced \r\n"
                       "tab\t=\tx\r\n"
                       "a=b=c\r\n"
                       "[]\r\n"
                       "[B\r\n"
                       "[ SYSTEM ]\r\n"
                       "[system]trailing\r\n"
                       "k=v\r\n");
    EXPECT_EQ(ini.SectionsCount(), 3);
    EXPECT_EQ(ini.SectionName(1), "A");
    EXPECT_EQ(ini.value("a", "KEY"), "value  ") << "blanks before the ';' stay";
    EXPECT_TRUE(ini.ValueExists("A", "empty"));
    EXPECT_EQ(ini.value("A", "empty"), "");
    EXPECT_EQ(ini.value("A", "name "), " spaced") << "names and values are not trimmed around '='";
    EXPECT_EQ(ini.value("A", "tab\t"), "\tx") << "tabs are text";
    EXPECT_EQ(ini.value("A", "a"), "b=c");
    EXPECT_EQ(ini.ValuesCount("A"), 5);
    EXPECT_FALSE(ini.ValueExists("A", "x"));
    EXPECT_EQ(ini.SectionName(2), " SYSTEM ");
    EXPECT_EQ(ini.value("SYSTEM", "k"), "v") << "the bracketed-with-blanks name does not match SYSTEM";
    EXPECT_EQ(ini.SectionName(4), "");
    EXPECT_EQ(ini.SectionName(0), "");
}

TEST(clsINI, LineEnds)
{
    // CR LF, lone CR and lone LF all end a line.
    for (const char *text : {"[S]\r\nk=v\r\nj=w\r\n", "[S]\rk=v\rj=w\r", "[S]\nk=v\nj=w\n"}) {
        clsINI ini = parse(text);
        EXPECT_EQ(ini.ValuesCount("S"), 2) << text;
        EXPECT_EQ(ini.value("S", "j"), "w");
    }
}

TEST(clsINI, DuplicateNamesUseTheFirst)
{
    clsINI ini = parse("[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\nz=4\r\n");
    EXPECT_EQ(ini.SectionsCount(), 2);
    EXPECT_EQ(ini.value("A", "k"), "1");
    EXPECT_FALSE(ini.ValueExists("a", "z")) << "only the first section of a name is searched";
    EXPECT_TRUE(ini.RemoveSection("a"));
    EXPECT_EQ(ini.SectionName(1), "a");
    EXPECT_EQ(ini.value("A", "z"), "4");
}

TEST(clsINI, EditingMembers)
{
    clsINI ini;
    EXPECT_EQ(ini.ValuesCount("S"), -1);
    EXPECT_TRUE(ini.AddSection("S"));
    EXPECT_FALSE(ini.AddSection("s"));
    EXPECT_EQ(ini.ValuesCount("S"), 0);
    EXPECT_TRUE(ini.AddValue("S", "One", "1"));
    EXPECT_FALSE(ini.AddValue("s", "ONE", "x"));
    EXPECT_EQ(ini.value("S", "one"), "1");
    EXPECT_TRUE(ini.AddValue("New", "k")) << "AddValue appends a missing section";
    EXPECT_EQ(ini.SectionName(2), "New");
    ini.setValue("S", "one", "uno");
    ini.setValue("S", "Two", "2");
    ini.setValue("Other", "Key", "v");
    EXPECT_EQ(ini.value("S", "ONE"), "uno");
    EXPECT_EQ(ini.ValueName("S", 2), "Two");
    EXPECT_EQ(ini.ValueName("S", 3), "");
    EXPECT_EQ(ini.ValueName("missing", 1), "");
    EXPECT_EQ(ini.SectionName(3), "Other");
    EXPECT_TRUE(ini.RemoveValue("S", "ONE"));
    EXPECT_FALSE(ini.RemoveValue("S", "ONE"));
    EXPECT_FALSE(ini.RemoveValue("missing", "x"));
    EXPECT_EQ(ini.ValueName("S", 1), "Two");
    EXPECT_FALSE(ini.RemoveSection("missing"));
}

TEST(clsINI, FileRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmo.ini");
    clsINI ini;
    EXPECT_FALSE(ini.UpdateFile()) << "no file name: nothing is written";
    ini.setFileName(path);
    EXPECT_EQ(ini.SectionsCount(), 0);
    EXPECT_EQ(ini.FileName(), path);
    ini.setValue("SYSTEM", "PATH", "/tmp;cut");
    EXPECT_TRUE(ini.UpdateFile());
    // A value holding ";" is written in double quotes, so that it reads back whole.
    EXPECT_EQ(readAll(path), QByteArray("[SYSTEM]\r\nPATH=\"/tmp;cut\"\r\n\r\n"));

    clsINI again;
    again.setFileName(path);
    EXPECT_EQ(again.value("system", "path"), "/tmp;cut") << "a ';' in a value survives a round trip";

    again.setValue("A", "x", "1");
    again.setValue("a", "y", "2");
    again.AddSection("B");
    ASSERT_TRUE(again.UpdateFile());
    EXPECT_EQ(readAll(path), QByteArray("[SYSTEM]\r\nPATH=\"/tmp;cut\"\r\n\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\n\r\n"));
}

// The file is the user's: a change the program makes keeps the comments and
// the lines the store has no use for, where they were.
TEST(clsINI, WritingBackKeepsCommentsAndLinesTheStoreDoesNotUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmo.ini");
    writeFile(path, "; Velmora of the sales team\r\n"
                    "[SYSTEM] ; read at start\r\n"
                    "; the projects on the server\r\n"
                    "PATH=/srv/projects ; ask Ann before changing it\r\n"
                    "LANGUAGE=English\r\n"
                    "\r\n"
                    "[EDITOR]\r\n"
                    "TabSize=4\r\n"
                    "   not a setting\r\n"
                    "; the end\n");
    clsINI ini;
    ini.setFileName(path);
    ini.setValue("SYSTEM", "LANGUAGE", "Deutsch");
    ini.setValue("SYSTEM", "PATH", "/srv/new;old");
    ini.setValue("EDITOR", "TabSize", "8");
    ini.setValue("ADDINS", "Count", "0");
    ASSERT_TRUE(ini.UpdateFile());
    const QByteArray written("; Velmora of the sales team\r\n"
                             "[SYSTEM] ; read at start\r\n"
                             "; the projects on the server\r\n"
                             "PATH=\"/srv/new;old\"; ask Ann before changing it\r\n"
                             "LANGUAGE=Deutsch\r\n"
                             "\r\n"
                             "[EDITOR]\r\n"
                             "TabSize=8\r\n"
                             "\r\n"
                             "   not a setting\r\n"
                             "; the end\r\n"
                             "[ADDINS]\r\n"
                             "Count=0\r\n"
                             "\r\n");
    EXPECT_EQ(readAll(path), written);
    // Read and written again, the file stays as it is.
    clsINI again;
    again.setFileName(path);
    EXPECT_EQ(again.value("SYSTEM", "PATH"), "/srv/new;old");
    ASSERT_TRUE(again.UpdateFile());
    EXPECT_EQ(readAll(path), written);
    // Lines of a file without sections stay before every section.
    clsINI loose;
    loose.parseText("; notes\r\nk=outside\r\n");
    loose.setValue("S", "k", "inside");
    EXPECT_EQ(loose.toText(), "; notes\r\nk=outside\r\n[S]\r\nk=inside\r\n\r\n");
}

// A line that starts with "[" but names no section ("[x" without its "]",
// "[]" with an empty name) is no header: the entries after it stay in the
// section before, and the line itself is written back where it was.
TEST(clsINI, ABracketLineThatIsNoSectionHeaderIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmo.ini");
    const QByteArray file("[S]\r\n[x\r\na=1\r\n[]\r\nb=2\r\n\r\n");
    writeFile(path, file);
    clsINI ini;
    ini.setFileName(path);
    EXPECT_EQ(ini.SectionsCount(), 1);
    EXPECT_EQ(ini.value("S", "b"), "2");
    ini.setValue("S", "a", "3");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\n[x\r\na=3\r\n[]\r\nb=2\r\n\r\n"));
}

// A settings file of an older program is in the locale's ANSI code page: it
// reads with its letters and is written back in the encoding it was read in.
TEST(clsINI, AFileIsReadAndWrittenBackInItsOwnEncoding)
{
    const velmotest::DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmo.ini");
    struct Case {
        const char *what;
        QByteArray file;
        QString added; // the value set before the write-back
        QByteArray written;
    } cases[] = {
        {"Windows-1252", "; Notizen f\xFCr K\xF6ln\r\n[S]\r\nDESCRIPTION=Gr\xF6\xDF" "e\r\n", "\u00C4rger",
         "; Notizen f\xFCr K\xF6ln\r\n[S]\r\nDESCRIPTION=Gr\xF6\xDF" "e\r\nNEW=\xC4rger\r\n\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[S]\r\nDESCRIPTION=Gr\xC3\xB6\xC3\x9F" "e\r\n", "\u00C4rger",
         "\xEF\xBB\xBF[S]\r\nDESCRIPTION=Gr\xC3\xB6\xC3\x9F" "e\r\nNEW=\xC3\x84rger\r\n\r\n"},
        // A letter the code page cannot hold makes the file UTF-8 rather than be lost.
        {"Windows-1252 and a letter it lacks", "[S]\r\nDESCRIPTION=Gr\xF6\xDF" "e\r\n", "\u03A9",
         "[S]\r\nDESCRIPTION=Gr\xC3\xB6\xC3\x9F" "e\r\nNEW=\xCE\xA9\r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.file);
        clsINI ini;
        ini.setFileName(path);
        EXPECT_EQ(ini.value("S", "DESCRIPTION"), QStringLiteral("Gr\u00F6\u00DF" "e"));
        ini.setValue("S", "NEW", c.added);
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(readAll(path), c.written);
        clsINI again;
        again.setFileName(path);
        EXPECT_EQ(again.value("S", "NEW"), c.added);
    }
}

// A quoted value followed by a comment, changed to one that needs no quotes,
// reads back as it was set: the blanks before the comment are not taken in.
TEST(clsINI, AChangedQuotedValueGainsNoBlankBeforeItsComment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Velmo.ini");
    writeFile(path, "[S]\r\nk=\"a;b\" ; c\r\nj=\"a;b\"\tx ; d\r\nm=\"a;b\"x\r\n");
    clsINI ini;
    ini.setFileName(path);
    ASSERT_EQ(ini.value("S", "k"), "a;b");
    for (const char *name : {"k", "j", "m"})
        ini.setValue("S", name, "ab");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\nk=ab; c\r\nj=ab; d\r\nm=ab\r\n\r\n"));
    clsINI again;
    again.setFileName(path);
    for (const char *name : {"k", "j", "m"})
        EXPECT_EQ(again.value("S", name), "ab") << name;
}

TEST(clsINI, MissingHiddenAndUnreadableFiles)
{
    QTemporaryDir dir;
    const QString hidden = dir.filePath(".hidden.ini");
    writeFile(hidden, "[S]\r\nk=v\r\n");
    clsINI ini;
    ini.setFileName(hidden);
    EXPECT_EQ(ini.SectionsCount(), 0) << "a hidden file counts as missing";

    ini.setFileName(dir.path());
    EXPECT_EQ(ini.SectionsCount(), 0) << "a folder is no settings file";

    const QString locked = dir.filePath("locked.ini");
    writeFile(locked, "[S]\r\nk=v\r\n");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (QFile(locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_THROW(ini.setFileName(locked), FileError);
}

TEST(clsINI, UnwritableFolderRaisesAndKeepsTheStore)
{
    clsINI ini;
    ini.setFileName("/nonexistent-folder/x/Velmo.ini");
    ini.setValue("S", "k", "v");
    EXPECT_THROW(ini.UpdateFile(), FileError);
    EXPECT_EQ(ini.value("S", "k"), "v");
}

// A file that exists but could not be read (too large, a FIFO) leaves an
// empty store, which is never written over it: the entries it holds would go.
TEST(clsINI, AStoreOfAFileThatCouldNotBeReadIsNotWrittenOverIt)
{
    QTemporaryDir dir;
    const QString large = dir.filePath("large.ini");
    writeFile(large, "[S]\r\nk=v\r\n");
    ASSERT_TRUE(QFile::resize(large, fileio::InputFile::SettingsLimit + 1));
    const QString fifo = dir.filePath("fifo.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {large, fifo}) {
        SCOPED_TRACE(path.toStdString());
        clsINI ini;
        EXPECT_THROW(ini.setFileName(path), FileError);
        EXPECT_EQ(ini.SectionsCount(), 0);
        ini.setValue("S", "k", "changed");
        EXPECT_THROW(ini.UpdateFile(), FileError);
        EXPECT_EQ(QFileInfo(path).size(), path == large ? fileio::InputFile::SettingsLimit + 1 : 0);
        EXPECT_FALSE(QFileInfo(path).isFile() && path == fifo) << "the FIFO stays a FIFO";
    }
}
