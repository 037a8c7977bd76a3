#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int runProcess(const QString &program, const QStringList &args, const QProcessEnvironment &env, QString *errors)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return -1;
    *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The digest of the demo's sources: its scripts, its database script and its
// generator, each name and content with its length, in the order of the names.
QByteArray sourcesDigest()
{
    const QDir sources(QStringLiteral(VELMO_SOURCE_DIR "/examples/demo"));
    QStringList names = sources.entryList({QStringLiteral("*.vbs")}, QDir::Files);
    names << QStringLiteral("demo.sql") << QStringLiteral("MakeDemo.cpp");
    names.sort(Qt::CaseSensitive);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString &name : names) {
        QFile file(sources.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray &part : {name.toUtf8(), file.readAll()}) {
            digest.addData(QByteArray::number(part.size()) + ':');
            digest.addData(part);
        }
    }
    return digest.result().toHex().left(16);
}

} // namespace

// The helper programs answer --help with their usage and refuse an option
// they do not know, doing nothing: "--help" never becomes a folder's or a
// script's name.
TEST(Demo, HelperProgramsAnswerHelpAndRefuseUnknownOptions)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    for (const char *name : {"velmo-make-demo", "vbsrun", "velmo-regsvr"}) {
        const QString program = QStringLiteral(VELMO_BIN_DIR "/") + QLatin1String(name);
        QProcess help;
        help.setProcessEnvironment(env);
        help.setWorkingDirectory(home.path());
        help.start(program, {QStringLiteral("--help")});
        ASSERT_TRUE(help.waitForFinished(60000)) << name;
        EXPECT_EQ(help.exitCode(), 0) << name;
        EXPECT_TRUE(help.readAllStandardOutput().toLower().contains("usage")) << name;

        QProcess wrong;
        wrong.setProcessEnvironment(env);
        wrong.setWorkingDirectory(home.path());
        wrong.start(program, {QStringLiteral("--no-such-option")});
        ASSERT_TRUE(wrong.waitForFinished(60000)) << name;
        EXPECT_EQ(wrong.exitCode(), 2) << name;
        EXPECT_TRUE(wrong.readAllStandardError().toLower().contains("usage")) << name;
        // Nothing was made in the folder it ran in.
        EXPECT_FALSE(QFileInfo::exists(home.filePath("--help"))) << name;
        EXPECT_FALSE(QFileInfo::exists(home.filePath("--no-such-option"))) << name;
    }
}

// The README's run command: the demo application is generated, then velmo
// opens it in design mode and quits by itself.
TEST(Demo, GeneratedAndOpened)
{
    QTemporaryDir home;
    QFile::copy(QStringLiteral(VELMO_SOURCE_DIR "/program/Velmo.ini"), home.filePath("Velmo.ini"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMO_HOME", home.path());

    QString errors;
    const QString folder = home.filePath("demo");
    ASSERT_EQ(runProcess(QStringLiteral(VELMO_BIN_DIR "/velmo-make-demo"), {folder}, env, &errors), 0)
        << errors.toStdString();
    for (const char *name : {"Demo.vmp", "Customers.vmf", "Products.vmf", "demo.db"})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(name))) << name;

    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "demo-check");
        db.setDatabaseName(QDir(folder).filePath("demo.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q("SELECT COUNT(*) FROM Customers", db);
        ASSERT_TRUE(q.next());
        EXPECT_GT(q.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase("demo-check");

    env.insert("VELMO_QUIT_AFTER_MS", "500");
    EXPECT_EQ(runProcess(QStringLiteral(VELMO_BIN_DIR "/velmo"), {QDir(folder).filePath("Demo.vmp")}, env, &errors), 0)
        << errors.toStdString();
}

// The generator tells the version of the demo it makes and writes it beside
// the demo, which tools/run-demo.sh compares: a digest of the demo's sources,
// so that any change to a script, the database or the generator changes it;
// --place-window gives a new
// user a main window that shows the demo's forms, and keeps a placement the
// user already has.
TEST(Demo, VersionIsWrittenAndTheFirstWindowPlacedOnce)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    const QString generator = QStringLiteral(VELMO_BIN_DIR "/velmo-make-demo");

    QProcess version;
    version.setProcessEnvironment(env);
    version.start(generator, {QStringLiteral("--version")});
    ASSERT_TRUE(version.waitForFinished(30000));
    const QByteArray made = version.readAllStandardOutput().trimmed();
    EXPECT_EQ(made, sourcesDigest());
    QString errors;
    ASSERT_EQ(runProcess(generator, {home.filePath("demo")}, env, &errors), 0) << errors.toStdString();
    QFile written(home.filePath("demo/demo-version"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().trimmed(), made);

    const QString settings = home.filePath("config/Velmora/Velmora.ini");
    ASSERT_EQ(runProcess(generator, {QStringLiteral("--place-window")}, env, &errors), 0) << errors.toStdString();
    {
        QSettings placed(settings, QSettings::IniFormat);
        EXPECT_EQ(placed.value("Settings/MainWidth").toString(), QStringLiteral("17700"));
        placed.setValue("Settings/MainWidth", "9000");
    }
    ASSERT_EQ(runProcess(generator, {QStringLiteral("--place-window")}, env, &errors), 0) << errors.toStdString();
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value("Settings/MainWidth").toString(), QStringLiteral("9000"));
}

// The demo's scripts are the .vbs files of its sources, one per form and one
// for the Global module, each the project's script with Windows' line ends;
// a new record's key comes from the recordset, never from MAX of the column.
TEST(Demo, ScriptsAreTheVbsFilesOfTheSources)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    QString errors;
    const QDir demo(home.filePath("demo"));
    ASSERT_EQ(runProcess(QStringLiteral(VELMO_BIN_DIR "/velmo-make-demo"), {demo.path()}, env, &errors), 0)
        << errors.toStdString();

    const QDir sources(QStringLiteral(VELMO_SOURCE_DIR "/examples/demo"));
    QStringList made;
    for (const QString &file : demo.entryList({QStringLiteral("*.vms"), QStringLiteral("*.vmm")}, QDir::Files))
        made << QFileInfo(file).completeBaseName();
    QStringList kept;
    for (const QString &file : sources.entryList({QStringLiteral("*.vbs")}, QDir::Files))
        kept << QFileInfo(file).completeBaseName();
    made.sort();
    kept.sort();
    EXPECT_EQ(kept.join(u' ').toStdString(), made.join(u' ').toStdString());
    EXPECT_TRUE(made.contains(QStringLiteral("Global")));
    for (const QString &name : kept) {
        QFile source(sources.filePath(name + QStringLiteral(".vbs")));
        QFile script(demo.filePath(name + (name == QStringLiteral("Global") ? QStringLiteral(".vmm") : QStringLiteral(".vms"))));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly) && script.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray text = source.readAll();
        QByteArray windows = text;
        windows.replace("\r\n", "\n").replace("\n", "\r\n");
        EXPECT_EQ(script.readAll(), windows) << name.toStdString();
        EXPECT_FALSE(text.toUpper().contains("MAX(")) << name.toStdString();
    }
}
