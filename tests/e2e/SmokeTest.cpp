#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Starts the real program offscreen on the given program folder and lets it
// quit by itself through its test hook; the exit code, or -1 when it hung.
int runVelmo(const QTemporaryDir &home)
{
    QProcess velmo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMO_HOME", home.path());
    env.insert("VELMO_QUIT_AFTER_MS", "300");
    velmo.setProcessEnvironment(env);
    velmo.start(QStringLiteral(VELMO_BIN_DIR "/velmo"), {});
    EXPECT_TRUE(velmo.waitForStarted(10000)) << velmo.errorString().toStdString();
    if (!velmo.waitForFinished(30000)) {
        ADD_FAILURE() << "velmo did not quit by itself";
        velmo.kill();
        velmo.waitForFinished();
        return -1;
    }
    EXPECT_EQ(velmo.exitStatus(), QProcess::NormalExit) << velmo.readAllStandardError().toStdString();
    return velmo.exitCode();
}
} // namespace

TEST(Smoke, VelmoStartsAndQuits)
{
    QTemporaryDir home;
    QFile::copy(QStringLiteral(VELMO_SOURCE_DIR "/program/Velmo.ini"), home.filePath("Velmo.ini"));
    EXPECT_EQ(runVelmo(home), 0);
}

// A fatal start-up error (here: no settings file) ends the program with a
// non-zero exit status once its message is closed.
TEST(Smoke, MissingSettingsFileEndsWithFailure)
{
    QTemporaryDir home;
    const int status = runVelmo(home);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1);
}

// A Velmo.ini over its read limit never aborts the start: the program starts
// as with an empty settings file, ends normally, and Errors.log says why.
TEST(Smoke, TooLargeSettingsFileStartsAsEmptyAndIsLogged)
{
    QTemporaryDir home;
    QFile::copy(QStringLiteral(VELMO_SOURCE_DIR "/program/Velmo.ini"), home.filePath("Velmo.ini"));
    ASSERT_TRUE(QFile::resize(home.filePath("Velmo.ini"), qint64(17) << 20));
    EXPECT_EQ(runVelmo(home), 0);
    QFile log(home.filePath("Errors.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the failure is logged";
    EXPECT_TRUE(log.readAll().contains("too large: 17825792 bytes"));
}
