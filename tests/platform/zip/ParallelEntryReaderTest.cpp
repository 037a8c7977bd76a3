#include "ZipTestFiles.h"

#include "zip/ParallelEntryReader.h"
#include "zip/ZipControl.h"
#include "zip/ZipResult.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

using namespace archive;
using namespace ziptest;

namespace {

constexpr int Count = 40;
constexpr int Broken = 17; // encrypted with another password

QByteArray contentOf(int i)
{
    return "entry " + QByteArray::number(i) + "\n" + binaryBytes(200 + 37 * i, i);
}

class ParallelEntryReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        archivePath = dir.filePath("many.zip");
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_TRUE(archive);
        for (int i = 0; i < Count; ++i)
            contents << contentOf(i);
        for (int i = 0; i < Count; ++i) {
            zip_source_t *source = zip_source_buffer(archive, contents[i].constData(), contents[i].size(), 0);
            const zip_int64_t index = zip_file_add(archive, nameOf(i).constData(), source, 0);
            ASSERT_EQ(index, i);
            zip_file_set_encryption(archive, index, ZIP_EM_AES_256, i == Broken ? "other" : "secret");
        }
        ASSERT_EQ(zip_close(archive), 0);
    }

    static QByteArray nameOf(int i) { return "Mod" + QByteArray::number(i) + ".vmm"; }

    QTemporaryDir dir;
    QString archivePath;
    QList<QByteArray> contents;
};

} // namespace

// Every entry comes back at its own place, whichever thread read it; the
// broken one, and one the archive lists under another name, come back empty.
TEST_F(ParallelEntryReaderTest, EntriesComeBackInTheOrderAskedAndFailuresStayEmpty)
{
    QList<ParallelEntryReader::Wanted> wanted;
    for (int i = Count - 1; i >= 0; --i)
        wanted.append({i, QString::fromLatin1(nameOf(i))});
    wanted.append({3, QStringLiteral("Renamed.vmm")});
    const auto caller = std::this_thread::get_id();
    int last = -1;
    bool steady = true;
    bool onCaller = true;
    const auto results = ParallelEntryReader::read(archivePath, "secret", ZipControl::DefaultMaxEntrySize, wanted,
                                                   [&](int done) {
                                                       steady &= done >= last;
                                                       onCaller &= std::this_thread::get_id() == caller;
                                                       last = done;
                                                   });
    ASSERT_EQ(results.size(), size_t(Count + 1));
    for (int k = 0; k < Count; ++k) {
        const int i = Count - 1 - k;
        SCOPED_TRACE(i);
        if (i == Broken) {
            EXPECT_FALSE(results[k]);
        } else {
            ASSERT_TRUE(results[k]);
            EXPECT_EQ(*results[k], contents[i]);
        }
    }
    EXPECT_FALSE(results[Count]);
    EXPECT_TRUE(steady);
    EXPECT_TRUE(onCaller);
    EXPECT_EQ(last, Count + 1);

    // An archive that cannot be opened gives nothing, and nothing breaks.
    const auto none = ParallelEntryReader::read(dir.filePath("missing.zip"), "secret", ZipControl::DefaultMaxEntrySize,
                                                wanted);
    EXPECT_EQ(std::count(none.begin(), none.end(), std::nullopt), Count + 1);
}

// A progress that fails (a window gone, no memory) stops the reading and
// reaches the caller once every thread has finished: it never ends the
// process from inside a reader.
TEST_F(ParallelEntryReaderTest, AProgressThatThrowsReachesTheCaller)
{
    // Few enough entries for the calling thread to read them all: every
    // report then comes between two of its reads.
    QList<ParallelEntryReader::Wanted> wanted;
    for (int i = 0; i < 8; ++i)
        wanted.append({i, QString::fromLatin1(nameOf(i))});
    for (const int failingCall : {1, 3}) {
        SCOPED_TRACE(failingCall);
        int calls = 0;
        EXPECT_THROW(ParallelEntryReader::read(archivePath, "secret", ZipControl::DefaultMaxEntrySize, wanted,
                                               [&](int) {
                                                   if (++calls == failingCall)
                                                       throw std::runtime_error("The progress window is gone.");
                                               }),
                     std::runtime_error);
        EXPECT_EQ(calls, failingCall) << "no report after the failure";
    }
    const auto again = ParallelEntryReader::read(archivePath, "secret", ZipControl::DefaultMaxEntrySize, wanted);
    EXPECT_EQ(std::count(again.begin(), again.end(), std::nullopt), 0);
}

// The unZip calls after a read-ahead deliver what they always did, and the
// broken entry fails in its own call, named, with its own reason.
TEST_F(ParallelEntryReaderTest, UnZipAfterReadAheadDeliversEachEntryAndReportsTheBrokenOne)
{
    ZipControl control;
    control.setZipFileName(archivePath);
    control.setEncryptionPassword("secret");
    QString asked;
    QByteArray delivered;
    control.setEntryFilter([&](const QString &name) {
        return name == asked ? EntryDestination::ToMemory : EntryDestination::Exclude;
    });
    control.setEntryData([&](const QString &, const QByteArray &bytes) { delivered = bytes; });
    QList<int> progress;
    control.setProgress([&](int percent) { progress << percent; });
    control.readAhead([](const QString &name) { return name != "Mod5.vmm"; });
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        asked = QString::fromLatin1(nameOf(i));
        delivered.clear();
        const int code = control.unZip();
        if (i == Broken) {
            EXPECT_EQ(code, zrWrongPassword);
            EXPECT_TRUE(control.getErrorDescription(0, code)
                            .startsWith(QStringLiteral("Wrong password: '%1', entry 'Mod17.vmm'").arg(archivePath)))
                << control.getErrorDescription(0, code).toStdString();
        } else {
            EXPECT_EQ(code, zrSuccess);
            EXPECT_EQ(delivered, contents[i]);
        }
    }

    // What was read with one password is never handed out under another.
    control.readAhead([](const QString &) { return true; });
    control.setEncryptionPassword("other");
    asked = QStringLiteral("Mod1.vmm");
    EXPECT_EQ(control.unZip(), zrWrongPassword);
}
