/*
 * Exercises ZipControl against real files in a temporary folder: packing by mask, unpacking to
 * disk or memory, replacing entries and failing with a named reason. Each test starts from a fresh
 * fixture with the same small source tree and one control whose settings persist from call to
 * call, so a test resets whatever the next call must not inherit. Results are checked from
 * outside, by reading the extracted files, or by opening the archive with a second control that
 * delivers its entries to memory. Several tests use folder or file names that are not valid UTF-8,
 * and reach them with raw system calls.
 */
#include "ZipTestFiles.h"

#include "fileio/NativeName.h"
#include "zip/ZipControl.h"
#include "zip/ZipResult.h"

#include <QDateTime>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace archive;
using namespace ziptest;

namespace {

// The fixture builds the source tree and holds the control under test. gtest makes a new one for
// each test, so masks, passwords and callbacks never leak from one test to the next.
class ZipControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT stops SetUp here if the temporary folder could not be made, before any path is
        // built on it.
        ASSERT_TRUE(dir.isValid());
        src = dir.filePath("src");
        out = dir.filePath("out");
        // Relative masks and archive names resolve against src from here on, so "grow.zip" means
        // src/grow.zip. The out folder is only named, not created.
        control.setWorkingFolder(src);
        writeFile(src + "/a.txt", "alpha");
        writeFile(src + "/b.dat", binaryBytes(70000, 1));
        writeFile(src + "/sub/c.txt", "gamma");
        // The upper-case extension is deliberate data for the masks: "*.txt" must still match
        // d.TXT.
        writeFile(src + "/sub/deep/d.TXT", binaryBytes(3000, 2));
    }

    // Unzips every entry of the archive to memory and returns name → bytes.
    QMap<QString, QByteArray> entriesInMemory(const QString &archive, const QString &password)
    {
        // Keyed by entry name, so two entries with the same name would show up as one, and keys()
        // comes back sorted rather than in archive order.
        QMap<QString, QByteArray> entries;
        // A separate control keeps the mask, filter and callbacks of the one under test untouched.
        // It gets no working folder, so callers pass the full path of the archive.
        ZipControl reader;
        reader.setZipFileName(archive);
        reader.setEncryptionPassword(password);
        reader.setEntryFilter([](const QString &) { return EntryDestination::ToMemory; });
        reader.setEntryData([&](const QString &name, const QByteArray &bytes) { entries[name] = bytes; });
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a map.
        EXPECT_EQ(reader.unZip(), zrSuccess) << reader.getErrorDescription(0, zrSuccess).toStdString();
        return entries;
    }

    // Members are destroyed in reverse order, so the control goes before the temporary folder is
    // removed.
    QTemporaryDir dir;
    QString src;
    QString out;
    ZipControl control;
};

} // namespace

TEST_F(ZipControlTest, RoundTripWithMasksAndFolders)
{
    struct Case {
        QStringList items;
        bool recurse;
        bool preserve;
        QStringList extracted;
    } cases[] = {
        {{"*.txt"}, false, false, {"a.txt"}},
        {{"*.txt"}, true, false, {"a.txt", "c.txt", "d.TXT"}},
        {{"*.txt"}, true, true, {"a.txt", "sub/c.txt", "sub/deep/d.TXT"}},
        {{"sub"}, false, true, {"c.txt"}},
        {{"b.dat", "sub/c.txt"}, false, true, {"b.dat", "c.txt"}},
        {{src + "/sub/*"}, true, true, {"c.txt", "deep/d.TXT"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Every case gets its own archive and target, such as case1.zip and out1, because zip()
        // adds to an existing archive and leftovers would spoil the exact list of files.
        const QString archive = dir.filePath(QString("case%1.zip").arg(++n));
        const QString target = out + QString::number(n);
        // Setting the mask replaces the whole list while addFile appends to it, so the empty mask
        // drops the items of the previous case.
        control.setFileMask("");
        for (const QString &item : c.items)
            control.addFile(item);
        control.setZipFileName(archive);
        control.setProcessSubfolders(c.recurse);
        control.setPreservePaths(c.preserve);
        control.setEncryptionPassword("secret");
        ASSERT_EQ(control.zip(), zrSuccess) << control.getErrorDescription(0, 1).toStdString();

        // The mask also selects entries when unzipping. Left as "sub" or a full path it would be
        // matched against entry names; empty, it lets every entry through.
        control.setFileMask("");
        control.setUnZipToFolder(target);
        ASSERT_EQ(control.unZip(), zrSuccess) << n;
        EXPECT_EQ(filesUnder(target), c.extracted) << n;
        for (const QString &name : c.extracted) {
            // Finds the source of an extracted name by trying src, then src/sub, then
            // src/sub/deep. For "deep/d.TXT" the first try fails and the second finds
            // src/sub/deep/d.TXT; for a bare "d.TXT" both fail and the last one is used.
            const QString original = QFileInfo::exists(src + "/" + name)
                ? src + "/" + name
                : (QFileInfo::exists(src + "/sub/" + name) ? src + "/sub/" + name : src + "/sub/deep/" + name);
            EXPECT_EQ(readFile(target + "/" + name), readFile(original)) << name.toStdString();
        }
    }
}

// A target folder whose name is not UTF-8 (reached through its handle) takes
// the entries: its resolved name must still reach it.
TEST_F(ZipControlTest, UnzipsIntoAFolderNamedInAnotherEncoding)
{
    control.addFile("*.txt");
    control.setProcessSubfolders(true);
    control.setPreservePaths(true);
    control.setZipFileName(dir.filePath("native.zip"));
    ASSERT_EQ(control.zip(), zrSuccess);

    // The byte 0xE9 alone at the end is not valid UTF-8, so the name is kept as bytes for mkdir
    // and stat and turned into a QString path only for the control.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    control.setFileMask("");
    control.setUnZipToFolder(fileio::NativeName::toPath(folder));
    EXPECT_EQ(control.unZip(), zrSuccess) << control.getErrorDescription(0, 1).toStdString();
    struct stat info {};
    EXPECT_EQ(::stat(folder + "/a.txt", &info), 0);
    EXPECT_EQ(::stat(folder + "/sub/c.txt", &info), 0);
    // Files go first and then the folders from the deepest up, since rmdir removes only empty
    // ones. The empty string in the second list stands for the folder itself.
    for (const char *file : {"/sub/deep/d.TXT", "/sub/c.txt", "/a.txt"})
        ::unlink(folder + file);
    for (const char *sub : {"/sub/deep", "/sub", ""})
        ::rmdir(folder + sub);
}

// From a working folder named in another encoding, "..\Other\x.zip" and the
// files named beside it climb to that folder's parent, not into the table of
// handles that names the folder as text.
TEST_F(ZipControlTest, DotDotFromAFolderNamedInAnotherEncodingReachesItsParent)
{
    const QByteArray parent = QFile::encodeName(dir.path());
    const QByteArray folder = parent + "/bad\xff\xfe";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    // A scope guard, so that the folder also goes when an ASSERT leaves the test early.
    const auto removed = qScopeGuard([&] { ::rmdir(folder.constData()); });
    writeFile(dir.filePath("Other/in.txt"), "from the parent");
    control.setWorkingFolder(fileio::NativeName::toPath(folder));
    // Backslashes separate folders here as they do in the archive name below, and the mask
    // replaces the list without addFile.
    control.setFileMask("..\\Other\\in.txt");
    control.setZipFileName("..\\Other\\x.zip");
    ASSERT_EQ(control.zip(), zrSuccess) << control.getErrorDescription(0, 1).toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Other/x.zip")));
    // The entry is named in.txt alone: the climbing part of the mask does not become part of the
    // name.
    EXPECT_EQ(entriesInMemory(dir.filePath("Other/x.zip"), QString()).value("in.txt"), "from the parent");
}

// A project in a folder named in another encoding zips its own files: by a
// bare name, by the full name a script builds from App.Path, and with the
// folder walked down to the archive, which is still never packed into
// itself. Relative names resolve against the folder's bytes, whether it is
// the control's working folder or the process's own.
TEST_F(ZipControlTest, ZipsInAFolderNamedInAnotherEncoding)
{
    const QByteArray folder = QFile::encodeName(dir.path()) + "/bad\xff\xfe";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(folder + "/Other", 0755), 0);
    // Declared before the guard that restores the working folder, so it runs after it: the process
    // has left this folder by the time it is removed. The archives must be unlinked before Other
    // can go.
    const auto removed = qScopeGuard([&] {
        for (const char *name : {"/Other/x1.zip", "/Other/x2.zip", "/Other/x3.zip", "/Customers.vms"})
            ::unlink(folder + name);
        ::rmdir(folder + "/Other");
        ::rmdir(folder.constData());
    });
    {
        const int fd = ::open(folder + "/Customers.vms", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // The text is 15 bytes long, 13 characters and the line end of two; a short write would
        // fail here instead of later as an odd archive.
        ASSERT_EQ(::write(fd, "Sub Form_Load\r\n", 15), 15);
        ::close(fd);
    }
    const QString reached = fileio::NativeName::toPath(folder);
    const struct {
        const char *mask;
        QString path;
        bool recurse;
    } calls[] = {
        {"a bare name", QStringLiteral("Customers.vms"), false},
        {"App.Path and a name", reached + QStringLiteral("/Customers.vms"), false},
        {"the folder walked", QStringLiteral("*"), true},
    };
    // The two rows reach the same folder by different routes. An empty working folder makes the
    // control fall back on the process's own.
    const struct {
        const char *where;
        QString workingFolder; // "" is the process's working folder, then this one
    } folders[] = {{"the control's working folder", reached}, {"the process's working folder", QString()}};

    // The starting folder is remembered because chdir changes it for the whole process, and later
    // tests would otherwise run from a folder that no longer exists.
    std::vector<char> started(PATH_MAX + 1);
    ASSERT_NE(::getcwd(started.data(), started.size()), nullptr);
    const auto back = qScopeGuard([&] { EXPECT_EQ(::chdir(started.data()), 0); });
    for (const auto &f : folders) {
        SCOPED_TRACE(f.where);
        // When the control has its own working folder, the process goes back to where it started,
        // so a relative name that wrongly used the process's folder would not find the file.
        ASSERT_EQ(::chdir(f.workingFolder.isEmpty() ? folder.constData() : started.data()), 0);
        control.setWorkingFolder(f.workingFolder);
        // Restarts for each folder, so both rounds use x1.zip to x3.zip, the names the cleanup
        // removes.
        int n = 0;
        for (const auto &c : calls) {
            SCOPED_TRACE(c.mask);
            // Made by the first round, added to by the second.
            const QByteArray archive = folder + "/Other/x" + QByteArray::number(++n) + ".zip";
            control.setFileMask(c.path);
            control.setProcessSubfolders(c.recurse);
            // Bare names let the checks below look for "Customers.vms" and "x3.zip" directly,
            // wherever in the tree the files were found.
            control.setPreservePaths(false);
            control.setZipFileName(QStringLiteral("Other\\x%1.zip").arg(n));
            ASSERT_EQ(control.zip(), zrSuccess) << control.getErrorDescription(0, 1).toStdString();
            const QStringList entries = entriesInMemory(fileio::NativeName::toPath(archive), QString()).keys();
            EXPECT_TRUE(entries.contains("Customers.vms")) << entries.join(',').toStdString();
            // Only the archive being written is ruled out. The walk for x3.zip also passes x1.zip
            // and x2.zip in Other, and those may be packed.
            EXPECT_FALSE(entries.contains(QStringLiteral("x%1.zip").arg(n))) << "packed into itself";
        }
    }
}

TEST_F(ZipControlTest, BareNamesMustBeUnique)
{
    // Differs from a.txt in case and folder only. Without paths both would be stored under names
    // equal but for case, which counts as a duplicate.
    writeFile(src + "/sub/A.TXT", "another alpha");
    control.setFileMask("*.txt");
    control.setProcessSubfolders(true);
    control.setZipFileName("dup.zip");
    EXPECT_EQ(control.zip(), zrDuplicateEntry);
    EXPECT_TRUE(control.getErrorDescription(0, zrDuplicateEntry).startsWith("Duplicate entry name"));
    // The clash must be found without leaving a partial archive behind.
    EXPECT_FALSE(QFileInfo::exists(src + "/dup.zip"));

    // With paths kept, the entries are a.txt and sub/A.TXT, which no longer clash, so the same
    // list now succeeds.
    control.setPreservePaths(true);
    EXPECT_EQ(control.zip(), zrSuccess);
    // The archive lies in the folder being zipped and is not packed into itself.
    EXPECT_EQ(control.zip(), zrSuccess);
    EXPECT_FALSE(entriesInMemory(src + "/dup.zip", "").contains("dup.zip"));
}

TEST_F(ZipControlTest, UnzipToMemoryDeliversOnlyWhatTheFilterSends)
{
    control.setFileMask("*");
    control.setProcessSubfolders(true);
    control.setZipFileName(dir.filePath("pkg.zip"));
    control.setEncryptionPassword("pw");
    QList<int> progress;
    // Stays set for the unZip calls below as well, so one list collects the reports of both
    // directions.
    control.setProgress([&](int percent) { progress << percent; });
    ASSERT_EQ(control.zip(), zrSuccess);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Without this the list would still begin with the reports of zip(), and its final 100
    // followed by the 0 of unZip would break the sorted check.
    progress.clear();

    QStringList filtered;
    QList<QPair<QString, QByteArray>> delivered;
    control.setFileMask("");
    // Nothing is sent to this folder, as the filter answers only ToMemory or Exclude; the check
    // for "c:" further down proves that it is not created either.
    control.setUnZipToFolder("c:\\");
    control.setEntryFilter([&](const QString &name) {
        filtered << name;
        return name.compare("B.DAT", Qt::CaseInsensitive) == 0 ? EntryDestination::ToMemory : EntryDestination::Exclude;
    });
    control.setEntryData([&](const QString &name, const QByteArray &bytes) { delivered.append({name, bytes}); });

    ASSERT_EQ(control.unZip(), zrSuccess);
    // The filter is asked about all four files of the tree, though it lets just one through. It
    // compares without regard to case, while the delivered name keeps the archive's own spelling,
    // b.dat.
    EXPECT_EQ(filtered.size(), 4);
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered[0].first, "b.dat");
    EXPECT_EQ(delivered[0].second, readFile(src + "/b.dat"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), 0);
    EXPECT_EQ(progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FALSE(QFileInfo::exists(src + "/c:"));

    // Nothing delivered is a failure, so a reader never works on stale bytes.
    delivered.clear();
    // Two different failures: here entries match the mask but the filter turns them all away,
    // whereas "nothing.*" matches no entry at all.
    control.setEntryFilter([](const QString &) { return EntryDestination::Exclude; });
    EXPECT_EQ(control.unZip(), zrEntryNotFound);
    control.setFileMask("nothing.*");
    EXPECT_EQ(control.unZip(), zrNoFileMatches);
    EXPECT_TRUE(delivered.isEmpty());
}

// Running zip() must not alter what the caller set. The archive name reads back as "keep.zip", not
// as the resolved path, and the list is available both joined with "|" and as separate items.
TEST_F(ZipControlTest, PropertiesKeepTheirValuesBetweenCalls)
{
    control.setFileMask("a.txt");
    control.addFile("b.dat");
    control.setZipFileName("keep.zip");
    control.setCompressionLevel(9);
    control.setEncryptionPassword("pw");
    control.setPreservePaths(true);
    control.setProcessSubfolders(true);
    control.setSkipIfOlderDate(true);
    control.setUnZipToFolder("/x");
    ASSERT_EQ(control.zip(), zrSuccess);
    EXPECT_EQ(control.fileMask(), "a.txt|b.dat");
    EXPECT_EQ(control.files(), (QStringList{"a.txt", "b.dat"}));
    EXPECT_EQ(control.zipFileName(), "keep.zip");
    EXPECT_EQ(control.compressionLevel(), 9);
    EXPECT_EQ(control.encryptionPassword(), "pw");
    EXPECT_TRUE(control.preservePaths() && control.processSubfolders() && control.skipIfOlderDate());
    EXPECT_EQ(control.unZipToFolder(), "/x");
}

TEST_F(ZipControlTest, CompressionLevelZeroStoresAndNineDeflates)
{
    writeFile(src + "/big.txt", QByteArray(100000, 'a'));
    control.setFileMask("big.txt");
    // Levels outside 0 to 9 are accepted: -3 must store like 0, and 42 must compress like 9.
    const std::pair<qint16, bool> cases[] = {{0, true}, {-3, true}, {9, false}, {42, false}};
    for (const auto &[level, stored] : cases) {
        const QString archive = dir.filePath(QString("level%1.zip").arg(level));
        control.setZipFileName(archive);
        control.setCompressionLevel(level);
        ASSERT_EQ(control.zip(), zrSuccess);
        // Stored, the 100000 bytes plus the zip headers exceed 100000; deflated, a run of one
        // letter shrinks far below it. The size alone therefore tells the two apart.
        EXPECT_EQ(QFileInfo(archive).size() > 100000, stored) << level;
        EXPECT_EQ(entriesInMemory(archive, "").value("big.txt"), QByteArray(100000, 'a'));
    }
}

TEST_F(ZipControlTest, ZipAddsToAndReplacesEntriesOfAnExistingArchive)
{
    control.setZipFileName("grow.zip");
    control.setFileMask("a.txt");
    ASSERT_EQ(control.zip(), zrSuccess);
    // The new file is written under a third name and renamed after a.txt is gone, so the folder
    // ends with the single spelling A.TXT.
    writeFile(src + "/A.TXT.new", "new alpha");
    QFile::remove(src + "/a.txt");
    QFile::rename(src + "/A.TXT.new", src + "/A.TXT");
    control.setFileMask("A.TXT");
    control.addFile("b.dat");
    ASSERT_EQ(control.zip(), zrSuccess);
    const auto entries = entriesInMemory(src + "/grow.zip", "");
    // Two entries, not three: A.TXT took the place of a.txt because names match regardless of
    // case, and it brought its own spelling and bytes.
    EXPECT_EQ(entries.keys(), (QStringList{"A.TXT", "b.dat"}));
    EXPECT_EQ(entries.value("A.TXT"), "new alpha");
}

TEST_F(ZipControlTest, SkipIfOlderDate)
{
    // Ten days is far beyond any rounding of time stamps in a zip file, so older and newer are
    // never in doubt.
    const QDateTime old = QDateTime::currentDateTime().addDays(-10);
    control.setZipFileName("dates.zip");
    control.setFileMask("a.txt");
    ASSERT_EQ(control.zip(), zrSuccess);

    // Zipping: a file older than its entry leaves the entry alone.
    writeFile(src + "/a.txt", "older edit");
    {
        // Append opens the file for writing, which setting its time needs, without truncating the
        // text just written. The inner scope closes it before zip() reads it.
        QFile file(src + "/a.txt");
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.setFileTime(old, QFileDevice::FileModificationTime);
    }
    control.setSkipIfOlderDate(true);
    ASSERT_EQ(control.zip(), zrSuccess);
    EXPECT_EQ(entriesInMemory(src + "/dates.zip", "").value("a.txt"), "alpha");
    // Without the switch the older file replaces the entry, which now also carries the date of ten
    // days ago. The unzip half below depends on that old date.
    control.setSkipIfOlderDate(false);
    ASSERT_EQ(control.zip(), zrSuccess);
    EXPECT_EQ(entriesInMemory(src + "/dates.zip", "").value("a.txt"), "older edit");

    // Unzipping: an entry older than the file on disk leaves the file alone.
    writeFile(out + "/a.txt", "newest on disk");
    control.setFileMask("");
    control.setUnZipToFolder(out);
    control.setSkipIfOlderDate(true);
    ASSERT_EQ(control.unZip(), zrSuccess);
    EXPECT_EQ(readFile(out + "/a.txt"), "newest on disk");
    control.setSkipIfOlderDate(false);
    ASSERT_EQ(control.unZip(), zrSuccess);
    EXPECT_EQ(readFile(out + "/a.txt"), "older edit");
    // Extraction restores the entry's time. The division compares in steps of ten seconds, since
    // zip's DOS time stamps count in twos: 1000000007 may come back as 1000000006, and both give
    // 100000000.
    EXPECT_EQ(QFileInfo(out + "/a.txt").lastModified().toSecsSinceEpoch() / 10, old.toSecsSinceEpoch() / 10);
}

// A file the mask matches whose name, or its folder's, is not UTF-8 fails
// the call, named; it is never left out of a package reported whole.
TEST_F(ZipControlTest, AMatchingFileNotNamedInUtf8FailsTheCallNamed)
{
    const QByteArray base = QFile::encodeName(src);
    // The bytes 0xF6 and 0xFC are letters in Latin-1 but invalid where they stand in UTF-8. The
    // first case puts one in the file's name, the second in its folder's name, which needs
    // recursion to be reached.
    const struct {
        const char *what;
        QByteArray folder, file;
        bool recurse;
    } cases[] = {
        {"a Latin-1 name", base, base + "/K\xf6ln.vms", false},
        {"in a Latin-1 subfolder", base + "/M\xfcnchen", base + "/M\xfcnchen/plan.vms", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder != base)
            ASSERT_EQ(::mkdir(c.folder.constData(), 0755), 0);
        // The plain system call takes the name as bytes, so the odd byte reaches the disk
        // unchanged.
        const int fd = ::open(c.file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // A second match with a sound name: the call must fail even though there is something it
        // could pack.
        writeFile(src + "/ok.vms", "ok");
        control.setFileMask("*.vms");
        control.setProcessSubfolders(c.recurse);
        control.setZipFileName("masked.zip");
        EXPECT_EQ(control.zip(), zrCannotRead);
        const QString why = control.getErrorDescription(0, zrCannotRead);
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.file).mid(src.size()))) << why.toStdString();
        EXPECT_FALSE(QFileInfo::exists(src + "/masked.zip"));
        ::unlink(c.file.constData());
        // The odd file is already unlinked, so its folder is empty and can go. The base folder
        // stays for the next case.
        if (c.folder != base)
            ::rmdir(c.folder.constData());
    }
}

TEST_F(ZipControlTest, MissingFilesAndNamesFailCleanly)
{
    control.setZipFileName("none.zip");
    control.setFileMask("");
    EXPECT_EQ(control.zip(), zrNoFileMatches);
    control.setFileMask("*.nothing");
    EXPECT_EQ(control.zip(), zrNoFileMatches);
    control.setFileMask("a.txt");
    // One listed item that matches nothing fails the whole call, although a.txt is there, and the
    // description names the missing item.
    control.addFile("missing.vof");
    EXPECT_EQ(control.zip(), zrNoFileMatches);
    // The text holds details the code alone cannot give, such as the archive path and the item, so
    // it is read before the next call.
    const QString noMatch = control.getErrorDescription(0, zrNoFileMatches);
    EXPECT_TRUE(noMatch.startsWith("No file matches the mask: '/")) << noMatch.toStdString();
    EXPECT_TRUE(noMatch.endsWith("/none.zip': missing.vof")) << noMatch.toStdString();
    EXPECT_FALSE(QFileInfo::exists(src + "/none.zip"));

    control.setFileMask("a.txt");
    control.setZipFileName("");
    EXPECT_EQ(control.zip(), zrCannotWrite);
    // The missing folder is reported, not created. For the same name unZip answers with not found
    // instead.
    control.setZipFileName("no/such/folder/x.zip");
    EXPECT_EQ(control.zip(), zrCannotWrite);
    const QString noFolder = control.getErrorDescription(0, zrCannotWrite);
    EXPECT_TRUE(noFolder.endsWith("/no/such/folder' does not exist")) << noFolder.toStdString();
    EXPECT_EQ(control.unZip(), zrArchiveNotFound);
    const QString notFound = control.getErrorDescription(0, zrArchiveNotFound);
    EXPECT_TRUE(notFound.startsWith("Archive not found: '/")) << notFound.toStdString();
    EXPECT_TRUE(notFound.endsWith("/no/such/folder/x.zip'")) << notFound.toStdString();
}

TEST_F(ZipControlTest, FailedZipLeavesTheOldArchiveInPlace)
{
    control.setZipFileName(dir.filePath("keep.zip"));
    control.setFileMask("a.txt");
    ASSERT_EQ(control.zip(), zrSuccess);
    const QByteArray good = readFile(dir.filePath("keep.zip"));
    // Besides the archive's bytes, the list of files is compared, so a temporary file left beside
    // the archive would also fail the test.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    // A source file vanishes while the archive is being written.
    control.setFileMask("b.dat");
    control.addFile("sub/c.txt");
    // Progress is reported while zip() runs, after the items were matched, so the removal hits a
    // file already accepted for packing. Further reports find it gone and change nothing.
    control.setProgress([&](int) { QFile::remove(src + "/sub/c.txt"); });
    EXPECT_EQ(control.zip(), zrCannotRead);
    EXPECT_EQ(readFile(dir.filePath("keep.zip")), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
}

TEST_F(ZipControlTest, EntriesFollowTheOrderOfTheList)
{
    // Form2 stands before Form1 and .vof before .vms, so any sorting by name would change this
    // order.
    const QStringList names{"Demo.vop", "Form2.vof", "Form2.vms", "Form1.vof", "Form1.vms", "Module1.vmm"};
    control.setFileMask("");
    for (const QString &name : names) {
        writeFile(src + "/" + name, name.toUtf8());
        control.addFile(name);
    }
    control.setZipFileName(dir.filePath("app.vmx"));
    control.setEncryptionPassword("pw");
    ASSERT_EQ(control.zip(), zrSuccess);

    QStringList order;
    control.setFileMask("");
    control.setEntryFilter([&](const QString &name) {
        order << name;
        return EntryDestination::Exclude;
    });
    // The filter serves only to record the names and excludes every entry, so entry-not-found is
    // the expected result here.
    EXPECT_EQ(control.unZip(), zrEntryNotFound);
    EXPECT_EQ(order, names);
}

// A control keeps the archive it read from open for its next read; a file
// replaced under it, by another writer or by the control itself, is read anew.
TEST_F(ZipControlTest, ReadsAgainAnArchiveReplacedBetweenReads)
{
    ZipControl reader;
    QByteArray delivered;
    reader.setZipFileName(src + "/kept.zip");
    reader.setEntryFilter([](const QString &) { return EntryDestination::ToMemory; });
    reader.setEntryData([&](const QString &, const QByteArray &bytes) { delivered = bytes; });
    // Writes new text to a.txt and packs it into the same kept.zip with whichever control is
    // passed. An ASSERT inside a lambda leaves only the lambda, not the test.
    const auto pack = [&](ZipControl &writer, const QByteArray &text) {
        writeFile(src + "/a.txt", text);
        writer.setWorkingFolder(src);
        writer.setZipFileName("kept.zip");
        writer.setFileMask("a.txt");
        ASSERT_EQ(writer.zip(), zrSuccess);
    };

    pack(control, "first");
    ASSERT_EQ(reader.unZip(), zrSuccess);
    EXPECT_EQ(delivered, "first");
    // A repeated read of an unchanged archive must deliver the entry again, not an empty result.
    ASSERT_EQ(reader.unZip(), zrSuccess);
    EXPECT_EQ(delivered, "first");

    // Another writer replaces the file (same size of entry, a new file).
    pack(control, "secnd");
    // "first" and "secnd" both have five letters, so a check that relied on the size of the entry
    // would miss the change.
    ASSERT_EQ(reader.unZip(), zrSuccess);
    EXPECT_EQ(delivered, "secnd");

    // The reader itself writes the archive it keeps open.
    pack(reader, "third!");
    // pack() also gave the reader a mask and the relative name "kept.zip", which resolves to the
    // same file through src; its filter and callback are still in place.
    ASSERT_EQ(reader.unZip(), zrSuccess);
    EXPECT_EQ(delivered, "third!");

    // Gone: reported as not found, not served from the kept archive.
    QFile::remove(src + "/kept.zip");
    EXPECT_EQ(reader.unZip(), zrArchiveNotFound);
}
