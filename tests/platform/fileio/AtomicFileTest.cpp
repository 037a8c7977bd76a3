#include "fileio/AtomicFile.h"

#include "FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class AtomicFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList leftovers() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // Every name in the folder, links and special files included.
    QStringList everything() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }
    QTemporaryDir dir;
};

// What lies at a name (a link not followed): its type, inode and, for a
// regular file, its content.
struct Node {
    mode_t type = 0;
    ino_t inode = 0;
    QByteArray content;
    bool operator==(const Node &) const = default;
};

Node nodeAt(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_mode & S_IFMT, info.st_ino, S_ISREG(info.st_mode) ? contentOf(path) : QByteArray()};
}

// A FIFO, a socket, or (where the user may make one: root) a device like
// /dev/null, at path; false when it cannot be made here.
bool makeSpecial(const QString &path, mode_t type)
{
    const QByteArray name = QFile::encodeName(path);
    if (type == S_IFIFO)
        return ::mkfifo(name.constData(), 0644) == 0;
    if (type == S_IFCHR)
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

} // namespace

TEST_F(AtomicFileTest, WritesAndReplacesWholeFiles)
{
    QString reason;
    ASSERT_TRUE(fileio::AtomicFile::write(path("a.txt"), "first", &reason)) << reason.toStdString();
    ASSERT_TRUE(fileio::AtomicFile::write(path("a.txt"), QByteArray(3 << 20, 'x'), &reason));
    EXPECT_EQ(contentOf(path("a.txt")), QByteArray(3 << 20, 'x'));
    EXPECT_EQ(leftovers(), QStringList{"a.txt"});
    ASSERT_TRUE(fileio::AtomicFile::write(path("empty.txt"), QByteArray()));
    EXPECT_EQ(contentOf(path("empty.txt")), QByteArray());
}

// A disk that fills up at any point of the write: the old file stays as it
// was, nothing is left beside it, and the reason is the system's.
TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFile)
{
    const QByteArray old("old content that must survive");
    const QByteArray big(3 << 20, 'n'); // written in several pieces
    for (const qint64 budget : {qint64(0), qint64(1), qint64(1 << 20), qint64(big.size() - 1)}) {
        ASSERT_TRUE(fileio::AtomicFile::write(path("kept.txt"), old));
        QString reason;
        {
            velmotest::FailingWrites full(budget);
            EXPECT_FALSE(fileio::AtomicFile::write(path("kept.txt"), big, &reason)) << budget;
        }
        EXPECT_EQ(reason, QStringLiteral("No space left on device")) << budget;
        EXPECT_EQ(contentOf(path("kept.txt")), old) << budget;
        EXPECT_EQ(leftovers(), QStringList{"kept.txt"}) << budget;
    }
}

TEST_F(AtomicFileTest, StreamedWritesStopAtTheFirstFailure)
{
    ASSERT_TRUE(fileio::AtomicFile::write(path("s.bin"), "old"));
    velmotest::FailingWrites full(4);
    fileio::AtomicFile file(path("s.bin"));
    ASSERT_TRUE(file.open());
    EXPECT_TRUE(file.write("1234", 4));
    EXPECT_FALSE(file.write("5678", 4));
    EXPECT_FALSE(file.write("9", 1)) << "later writes do nothing";
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(contentOf(path("s.bin")), QByteArray("old"));
}

TEST_F(AtomicFileTest, AFolderThatCannotTakeTheFileSaysWhy)
{
    QString reason;
    EXPECT_FALSE(fileio::AtomicFile::write(path("missing/x.txt"), "x", &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// New files get the mode the user's umask gives any new file; a replaced
// file keeps the mode it had.
TEST_F(AtomicFileTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    struct Case {
        const char *name;
        mode_t umask;
        int oldMode; // -1: no file before
        QFile::Permissions expected;
    };
    using P = QFile::Permission;
    const QFile::Permissions rw = P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser;
    const Case cases[] = {
        {"new, umask 022", 022, -1, rw | P::ReadGroup | P::ReadOther},
        {"new, umask 002", 002, -1, rw | P::ReadGroup | P::WriteGroup | P::ReadOther},
        {"new, umask 077", 077, -1, rw},
        {"replaced 0640 under umask 022", 022, 0640, rw | P::ReadGroup},
        {"replaced 0666 under umask 077", 077, 0666, rw | P::ReadGroup | P::WriteGroup | P::ReadOther | P::WriteOther},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("mode.txt"));
        QFile::remove(file);
        if (c.oldMode >= 0) {
            ASSERT_TRUE(fileio::AtomicFile::write(file, "old"));
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.oldMode)), 0);
        }
        const mode_t before = ::umask(c.umask);
        const bool written = fileio::AtomicFile::write(file, "new");
        ::umask(before);
        ASSERT_TRUE(written);
        EXPECT_EQ(QFile(file).permissions(), c.expected);
        EXPECT_EQ(contentOf(file), QByteArray("new"));
    }
}

// A file whose name is as long as the folder allows is saved and replaced;
// the temporary name never gets longer than the target's.
TEST_F(AtomicFileTest, TheLongestNameTheFolderTakesIsWrittenAndReplaced)
{
    const QString ascii = path(QString(255 - 4, QLatin1Char('n')) + QStringLiteral(".vmp"));
    // 127 two-byte characters and one byte: 255 bytes.
    const QString wide = path(QString(127, QChar(0x00E9)) + QStringLiteral("x"));
    for (const QString &file : {ascii, wide}) {
        SCOPED_TRACE(file.toStdString());
        QString reason;
        ASSERT_TRUE(fileio::AtomicFile::write(file, "first", &reason)) << reason.toStdString();
        ASSERT_TRUE(fileio::AtomicFile::write(file, "second", &reason)) << reason.toStdString();
        EXPECT_EQ(contentOf(file), QByteArray("second"));
        const QString temporary = fileio::AtomicFile::temporaryName(file, 255);
        EXPECT_LE(QFile::encodeName(QFileInfo(temporary).fileName()).size(), 255);
        EXPECT_TRUE(QFileInfo(temporary).fileName().isValidUtf16());
        QFile::remove(file);
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

// Writing through a symbolic link replaces the file it points to.
TEST_F(AtomicFileTest, ALinkIsWrittenThrough)
{
    ASSERT_TRUE(fileio::AtomicFile::write(path("real.txt"), "old"));
    ASSERT_TRUE(QFile::link(path("real.txt"), path("link.txt")));
    ASSERT_TRUE(fileio::AtomicFile::write(path("link.txt"), "new"));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(contentOf(path("real.txt")), QByteArray("new"));
}

// A link to a link is followed to the file at the end, by the writer that
// streams and by the one that hands a temporary file to a library; every
// link stays a link.
TEST_F(AtomicFileTest, AChainOfLinksIsWrittenThroughByEveryWriter)
{
    ASSERT_TRUE(fileio::AtomicFile::write(path("real.txt"), "old"));
    ASSERT_TRUE(QFile::link(path("real.txt"), path("inner.txt")));
    ASSERT_TRUE(QFile::link(path("inner.txt"), path("outer.txt")));
    for (const char *link : {"inner.txt", "outer.txt"}) {
        SCOPED_TRACE(link);
        const QByteArray streamed = QByteArray("streamed through ") + link;
        ASSERT_TRUE(fileio::AtomicFile::write(path(link), streamed));
        EXPECT_EQ(contentOf(path("real.txt")), streamed);

        const QByteArray handed = QByteArray("handed through ") + link;
        QString reason;
        const QString temporary = fileio::AtomicFile::createTemporary(path(link), &reason);
        ASSERT_FALSE(temporary.isEmpty()) << reason.toStdString();
        ASSERT_TRUE(fileio::AtomicFile::write(temporary, handed));
        ASSERT_TRUE(fileio::AtomicFile::replace(temporary, path(link), &reason)) << reason.toStdString();
        EXPECT_EQ(contentOf(path("real.txt")), handed);
        EXPECT_TRUE(QFileInfo(path("inner.txt")).isSymLink());
        EXPECT_TRUE(QFileInfo(path("outer.txt")).isSymLink());
    }
    EXPECT_EQ(leftovers().size(), 3);
}

// A temporary file handed to a library is made with the mode the finished
// file will have: the content of a private file is never readable by others
// while it is written.
TEST_F(AtomicFileTest, ATemporaryHasTheFinalModeFromTheStart)
{
    struct Case {
        const char *name;
        int oldMode; // -1: no file before
        mode_t expected;
    };
    const Case cases[] = {
        {"new", -1, 0644},
        {"replacing a private file", 0600, 0600},
        {"replacing a shared file", 0664, 0664},
    };
    const mode_t before = ::umask(022);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QStringLiteral("export.xlsx"));
        QFile::remove(target);
        if (c.oldMode >= 0) {
            ASSERT_TRUE(fileio::AtomicFile::write(target, "old"));
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.oldMode)), 0);
        }
        QString reason;
        const QString temporary = fileio::AtomicFile::createTemporary(target, &reason);
        ASSERT_FALSE(temporary.isEmpty()) << reason.toStdString();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(temporary).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
        ASSERT_TRUE(fileio::AtomicFile::replace(temporary, target, &reason)) << reason.toStdString();
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
    }
    ::umask(before);
    EXPECT_EQ(leftovers(), QStringList{"export.xlsx"});
}

// A replaced file passes on its permission bits only: a set-user or
// set-group bit is not given to a file the saving user now owns.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissionBitsOnly)
{
    struct Case {
        const char *name;
        mode_t oldMode, expected;
    };
    const Case cases[] = {
        {"set-user", 04755, 0755},
        {"set-group", 02750, 0750},
        {"sticky", 01644, 0644},
        {"plain", 0604, 0604},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("tool"));
        ASSERT_TRUE(fileio::AtomicFile::write(file, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.oldMode), 0);
        ASSERT_TRUE(fileio::AtomicFile::write(file, "new"));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
        // The same through the writers that hand a name to a library.
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.oldMode), 0);
        const QString temporary = fileio::AtomicFile::createTemporary(file);
        ASSERT_TRUE(fileio::AtomicFile::replace(temporary, file));
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
    }
}

// The folder is synced after the rename, so that the rename survives a power
// loss; a file system that cannot sync a folder is no failure, one that
// fails the sync is reported.
TEST_F(AtomicFileTest, TheFolderIsSyncedAfterTheRename)
{
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
    const struct {
        const char *title;
        int error; // what the sync gives, 0 for success
        bool committed;
    } cases[] = {{"synced", 0, true}, {"cannot sync a folder", EINVAL, true}, {"sync failed", EIO, false}};
    int version = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray content = QByteArray("version ") + QByteArray::number(++version);
        QByteArray seen;
        bool ofTheFolder = false;
        fileio::AtomicFile::setFolderSyncForTesting([&](int fd) {
            struct stat synced {};
            ofTheFolder = ::fstat(fd, &synced) == 0 && synced.st_ino == folder.st_ino && synced.st_dev == folder.st_dev;
            seen = contentOf(path("a.txt"));
            errno = c.error;
            return c.error == 0 ? 0 : -1;
        });
        QString reason;
        const bool committed = fileio::AtomicFile::write(path("a.txt"), content, &reason);
        fileio::AtomicFile::setFolderSyncForTesting({});
        EXPECT_EQ(committed, c.committed) << reason.toStdString();
        EXPECT_TRUE(ofTheFolder);
        EXPECT_EQ(seen, content) << "synced after the rename";
        if (!c.committed)
            EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EIO)));
    }
}

// Only a regular file is ever replaced: a FIFO, a socket or a device at the
// target, or where a link to it leads, stays what it was, whichever writer
// is used, and each says why; nothing is left beside it.
TEST_F(AtomicFileTest, NothingButARegularFileIsReplaced)
{
    const struct {
        const char *what;
        mode_t type;
    } kinds[] = {{"a FIFO", S_IFIFO}, {"a socket", S_IFSOCK}, {"a device", S_IFCHR}};
    const QString notRegular = QStringLiteral("not a regular file");
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QString special = path(QStringLiteral("special"));
        const QString link = path(QStringLiteral("link"));
        QFile::remove(special);
        QFile::remove(link);
        if (!makeSpecial(special, kind.type)) {
            EXPECT_EQ(kind.type, mode_t(S_IFCHR)) << "only a device needs rights to be made";
            continue;
        }
        ASSERT_TRUE(QFile::link(special, link));
        const Node before = nodeAt(special);
        ASSERT_EQ(before.type, kind.type);
        for (const QString &target : {special, link}) {
            SCOPED_TRACE(target.toStdString());
            QString reason;
            EXPECT_FALSE(fileio::AtomicFile::write(target, "new", &reason));
            EXPECT_EQ(reason, notRegular);
            reason.clear();
            EXPECT_FALSE(fileio::AtomicFile::canWrite(target, &reason));
            EXPECT_EQ(reason, notRegular);
            reason.clear();
            const QString temporary = fileio::AtomicFile::createTemporary(target);
            ASSERT_FALSE(temporary.isEmpty());
            EXPECT_FALSE(fileio::AtomicFile::replace(temporary, target, &reason));
            EXPECT_EQ(reason, notRegular);
            EXPECT_TRUE(QFile::remove(temporary)) << "the temporary file stays with its caller";
            EXPECT_EQ(nodeAt(special), before);
            EXPECT_TRUE(QFileInfo(link).isSymLink());
        }
        EXPECT_EQ(everything(), QStringList({"link", "special"}));

        // Put there while a file was being written: refused at the rename.
        const QString late = path(QStringLiteral("late"));
        fileio::AtomicFile file(late);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new", 3));
        ASSERT_EQ(::rename(QFile::encodeName(special).constData(), QFile::encodeName(late).constData()), 0);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorString(), notRegular);
        EXPECT_EQ(nodeAt(late), before);
        QFile::remove(late);
        EXPECT_EQ(everything(), QStringList({"link"}));
    }
}

// A file the program names itself is never written through a link, and
// replaces only a regular file of the user's own: a link to a file, to a
// FIFO or to nothing stays, and so does what it points to; a file of
// another user's stays too. A file of its own is written as any other.
TEST_F(AtomicFileTest, AFileTheProgramNamesIsNeverWrittenThroughALink)
{
    using NamedBy = fileio::AtomicFile::NamedBy;
    ASSERT_TRUE(fileio::AtomicFile::write(path("users-file"), "the user's"));
    ASSERT_TRUE(makeSpecial(path("fifo"), S_IFIFO));
    const struct {
        const char *what;
        const char *pointsTo; // nullptr: a regular file of another user's
    } cases[] = {
        {"a link to a file", "users-file"},
        {"a link to a FIFO", "fifo"},
        {"a link to nothing", "missing"},
        {"another user's file", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString cache = path(QStringLiteral("cache"));
        QFile::remove(cache);
        if (c.pointsTo) {
            ASSERT_TRUE(QFile::link(path(QString::fromLatin1(c.pointsTo)), cache));
        } else {
            ASSERT_TRUE(fileio::AtomicFile::write(cache, "another user's"));
            if (::chown(QFile::encodeName(cache).constData(), ::geteuid() + 1, gid_t(-1)) != 0)
                continue; // only root can give a file away
        }
        const Node before = nodeAt(cache);
        const Node users = nodeAt(path("users-file"));
        const Node fifo = nodeAt(path("fifo"));
        QString reason;
        EXPECT_FALSE(fileio::AtomicFile::write(cache, "pictures", &reason, NamedBy::Program));
        EXPECT_FALSE(reason.isEmpty());
        fileio::AtomicFile streamed(cache, NamedBy::Program);
        EXPECT_FALSE(streamed.open());
        EXPECT_EQ(nodeAt(cache), before);
        EXPECT_EQ(nodeAt(path("users-file")), users);
        EXPECT_EQ(nodeAt(path("fifo")), fifo);
        EXPECT_FALSE(QFileInfo::exists(path("missing")));
        EXPECT_EQ(everything(), QStringList({"cache", "fifo", "users-file"}));
    }

    const QString own = path(QStringLiteral("own"));
    for (const char *content : {"first", "second"}) {
        QString reason;
        EXPECT_TRUE(fileio::AtomicFile::write(own, content, &reason, NamedBy::Program)) << reason.toStdString();
        EXPECT_EQ(contentOf(own), QByteArray(content));
    }
}
