#include "fileio/InputFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A file is read into a buffer of its own size: the end is found without a
// second buffer as large again, so a big project needs its size in memory,
// not twice that.
TEST(InputFileTest, AFileIsReadIntoABufferOfItsOwnSize)
{
    QTemporaryDir dir;
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(4096), qsizetype(3 << 20) + 7}) {
        SCOPED_TRACE(size);
        const QString file = dir.filePath(QStringLiteral("project.vmp"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray content(size, 'p');
        out.write(content);
        out.close();
        QString reason;
        const std::optional<QByteArray> bytes = fileio::InputFile::read(file, qint64(1) << 31, &reason);
        ASSERT_TRUE(bytes) << reason.toStdString();
        EXPECT_EQ(*bytes, content);
        EXPECT_LE(bytes->capacity(), size + 64) << "no doubled buffer";
    }
    // The limit still holds for what is there.
    QString reason;
    EXPECT_FALSE(fileio::InputFile::read(dir.filePath(QStringLiteral("project.vmp")), 1024, &reason));
    EXPECT_EQ(reason, fileio::InputFile::tooLarge((3 << 20) + 7));
}
