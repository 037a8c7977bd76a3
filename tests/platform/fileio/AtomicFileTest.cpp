#include "fileio/AtomicFile.h"

#include "FailingWrites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    QTemporaryDir dir;
};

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
