// Folders named in another encoding than UTF-8 are reached by their bytes:
// ".." leaves such a folder for its parent, files compare as the system knows
// them, links are read as bytes, and a relative folder is the one it names
// from the working folder of the moment.
#include "fileio/AtomicFile.h"
#include "fileio/NativeName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using fileio::NativeName;

namespace {

QByteArray bytesIn(const QByteArray &file)
{
    QByteArray content;
    if (FILE *f = std::fopen(file.constData(), "rb")) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            content.append(buffer, qsizetype(n));
        std::fclose(f);
    }
    return content;
}

void writeBytes(const QByteArray &file, const QByteArray &content)
{
    FILE *f = std::fopen(file.constData(), "wb");
    ASSERT_TRUE(f) << file.constData();
    std::fwrite(content.constData(), 1, size_t(content.size()), f);
    std::fclose(f);
}

class NativeNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = QFile::encodeName(dir.path());
        for (const char *folder : {"/caf\xe9", "/caf\xe9/sub", "/caf\xe8", "/Other"})
            ASSERT_EQ(::mkdir(base + folder, 0755), 0) << folder;
    }
    // QTemporaryDir cannot remove what its text cannot name.
    void TearDown() override
    {
        for (const char *file : {"/caf\xe9/sub/x.txt", "/caf\xe9/x.txt", "/caf\xe8/x.txt", "/caf\xe9/donn\xe9" "es.txt",
                                 "/caf\xe9/link.txt"})
            ::unlink(base + file);
        ::unlink(base + "/caf\xe9/" + QFile::encodeName(QFile::decodeName("donn\xe9" "es.txt")));
        for (const char *folder : {"/caf\xe9/sub", "/caf\xe9", "/caf\xe8"})
            ::rmdir(base + folder);
    }

    QTemporaryDir dir;
    QByteArray base;
};

} // namespace

// ".." of a folder reached through its handle is that folder's parent, not
// the process's table of handles.
TEST_F(NativeNameTest, DotDotLeavesTheFolderByItsBytes)
{
    const QString folder = NativeName::toPath(base + "/caf\xe9");
    ASSERT_TRUE(NativeName::isProcessLocal(folder)) << folder.toStdString();
    const QString sub = NativeName::toPath(base + "/caf\xe9/sub/x.txt");
    ASSERT_TRUE(NativeName::isProcessLocal(sub));
    const struct {
        QString path;
        QByteArray bytes;
    } cases[] = {
        {folder + QStringLiteral("/.."), base},
        {folder + QStringLiteral("/../Other/x.vmp"), base + "/Other/x.vmp"},
        {folder + QStringLiteral("/./sub/../x.txt"), base + "/caf\xe9/x.txt"},
        {sub + QStringLiteral("/../../x.txt"), base + "/caf\xe9/x.txt"},
        {sub + QStringLiteral("/.."), base + "/caf\xe9/sub"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString clean = NativeName::cleanPath(c.path);
        EXPECT_EQ(NativeName::bytesOf(clean), c.bytes) << clean.toStdString();
    }
    EXPECT_EQ(NativeName::cleanPath(QStringLiteral("/a/b/../c")), QStringLiteral("/a/c"));

    // A name taken from such a folder climbs by the same rule, a relative
    // name as well as one built from the folder's own path.
    EXPECT_EQ(NativeName::bytesOf(NativeName::resolved(folder, QStringLiteral("../Other/x.zip"))),
              base + "/Other/x.zip");
    EXPECT_EQ(NativeName::bytesOf(NativeName::resolved(QStringLiteral("/a"), folder + QStringLiteral("//../x.vmp"))),
              base + "/x.vmp");
    EXPECT_EQ(NativeName::resolved(QStringLiteral("/a/b"), QStringLiteral("../c")), QStringLiteral("/a/b/../c"));
    EXPECT_EQ(NativeName::resolved(QStringLiteral("/a/b"), QString()), QString());
}

// A text for a person names such a folder by its name, each byte that is not
// UTF-8 shown as U+FFFD; other handle-like texts stay as they are.
TEST_F(NativeNameTest, TextsShowTheFolderNotItsHandle)
{
    const QString folder = NativeName::toPath(base + "/caf\xe9");
    const QString shown = QFile::decodeName(base) + QStringLiteral(u"/caf\uFFFD");
    const struct {
        QString text, expected;
    } cases[] = {
        {QStringLiteral("The file '") + folder + QStringLiteral("/x.xlsx' could not be written"),
         QStringLiteral("The file '") + shown + QStringLiteral("/x.xlsx' could not be written")},
        {folder + QStringLiteral(" and ") + folder, shown + QStringLiteral(" and ") + shown},
        {folder + QStringLiteral("9/x"), folder + QStringLiteral("9/x")},
        {QStringLiteral("/proc/self/fd/ and /proc/self/fd/99999"), QStringLiteral("/proc/self/fd/ and /proc/self/fd/99999")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NativeName::shownIn(c.text), c.expected) << c.text.toStdString();
}

// The resolved name of a folder reached through its handle still reaches it;
// two files of the same name in two such folders are not the same file, and
// one file by two names is.
TEST_F(NativeNameTest, ResolvedNamesReachTheFolderAndFilesCompareByInode)
{
    writeBytes(base + "/caf\xe9/x.txt", "e9");
    writeBytes(base + "/caf\xe8/x.txt", "e8");
    const QString first = NativeName::toPath(base + "/caf\xe9/x.txt");
    const QString second = NativeName::toPath(base + "/caf\xe8/x.txt");

    const QString canonical = NativeName::canonicalPath(NativeName::toPath(base + "/caf\xe9/sub/.."));
    ASSERT_FALSE(canonical.isEmpty());
    EXPECT_EQ(NativeName::bytesOf(canonical), base + "/caf\xe9");
    QFile reached(canonical + QStringLiteral("/x.txt"));
    ASSERT_TRUE(reached.open(QIODevice::ReadOnly)) << canonical.toStdString();
    EXPECT_EQ(reached.readAll(), QByteArray("e9"));
    EXPECT_TRUE(NativeName::canonicalPath(canonical + QStringLiteral("/none")).isEmpty());

    EXPECT_FALSE(NativeName::sameFile(first, second));
    EXPECT_TRUE(NativeName::sameFile(first, canonical + QStringLiteral("/x.txt")));
    EXPECT_TRUE(NativeName::sameFile(first, NativeName::toPath(base + "/caf\xe9/sub/../x.txt")));
    EXPECT_FALSE(NativeName::sameFile(first, NativeName::toPath(base + "/caf\xe9/y.txt")));
}

// A link whose target is named in another encoding is written through to
// that file, not to a new one named after the target's text.
TEST_F(NativeNameTest, ALinkToANameThatIsNotUtf8IsWrittenThrough)
{
    const QByteArray real = base + "/caf\xe9/donn\xe9" "es.txt";
    writeBytes(real, "old");
    ASSERT_EQ(::symlink("donn\xe9" "es.txt", base + "/caf\xe9/link.txt"), 0);
    const QString link = NativeName::toPath(base + "/caf\xe9/link.txt");
    QString reason;
    ASSERT_TRUE(fileio::AtomicFile::write(link, "new", &reason)) << reason.toStdString();
    EXPECT_EQ(bytesIn(real), QByteArray("new"));
    struct stat info {};
    ASSERT_EQ(::lstat(base + "/caf\xe9/link.txt", &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    // What the target's text would name: its byte as U+FFFD.
    const QByteArray misnamed = base + "/caf\xe9/" + QFile::encodeName(QFile::decodeName("donn\xe9" "es.txt"));
    ASSERT_NE(misnamed, real);
    EXPECT_NE(::access(misnamed.constData(), F_OK), 0) << "no file named after the target's text";
}

// A relative folder names the folder below the working folder of the moment,
// not the one it named when first reached.
TEST_F(NativeNameTest, ARelativeFolderIsTheOneItNamesNow)
{
    const QByteArray before = QFile::encodeName(QDir::currentPath());
    ASSERT_EQ(::mkdir(base + "/Other/caf\xe9", 0755), 0);
    ASSERT_EQ(::chdir(base.constData()), 0);
    const QString first = NativeName::toPath("caf\xe9/x.txt");
    ASSERT_EQ(::chdir((base + "/Other").constData()), 0);
    const QString second = NativeName::toPath("caf\xe9/x.txt");
    const bool written = fileio::AtomicFile::write(second, "below Other");
    ASSERT_EQ(::chdir(before.constData()), 0);
    EXPECT_NE(first, second);
    ASSERT_TRUE(written);
    EXPECT_EQ(bytesIn(base + "/Other/caf\xe9/x.txt"), QByteArray("below Other"));
    EXPECT_TRUE(bytesIn(base + "/caf\xe9/x.txt").isEmpty());
    ::unlink(base + "/Other/caf\xe9/x.txt");
    ::rmdir(base + "/Other/caf\xe9");
}
