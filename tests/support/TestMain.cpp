// Shared main of every test executable: an offscreen QApplication, a private
// home and config/data folders, and the scripted prompt responder.
#include "TestSupport.h"
#include "ui/GuardedApplication.h"
#include "ui/PromptService.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmotest {

static QTemporaryDir *g_tempDir = nullptr;

QString processTempDir()
{
    return g_tempDir ? g_tempDir->path() : QString();
}

namespace {

class ResponderReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { responder().clear(); }
    // After the fixture's tear-down, which may still answer a prompt (closing
    // a window that asks to save).
    void OnTestEnd(const ::testing::TestInfo &info) override
    {
        if (!info.result()->Skipped())
            responder().reportUnconsumed();
    }
};

} // namespace
} // namespace velmotest

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Nothing a test does may touch the user's own files, settings or
    // registry: the home folder (where the documents folder defaults to) and
    // the XDG folders are the process's own, as are the programs it starts.
    QTemporaryDir tempDir(QDir::tempPath() + QStringLiteral("/velmotest-XXXXXX"));
    velmotest::g_tempDir = &tempDir;
    const QByteArray base = tempDir.path().toUtf8();
    qputenv("HOME", base + "/home");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_STATE_HOME", base + "/state");
    qputenv("VELMORA_REGISTRY", base + "/registry.db");
    for (const char *folder : {"/home", "/config", "/data"})
        QDir().mkpath(tempDir.path() + QLatin1String(folder));

    // The program's own application object, so that an error escaping to
    // the event loop is reported as in velmo (a prompt the test did not
    // queue fails it) instead of ending the whole run.
    ui::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    velmotest::responder().setFailureHandler([](const QString &message) {
        ADD_FAILURE() << message.toStdString();
    });
    ui::PromptService::setResponder(&velmotest::responder());
    ::testing::UnitTest::GetInstance()->listeners().Append(new velmotest::ResponderReset);

    const int rc = RUN_ALL_TESTS();
    ui::PromptService::setResponder(nullptr);
    return rc;
}
