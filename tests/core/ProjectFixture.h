#pragma once

#include "core/AppSettings.h"
#include "core/Settings.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "core/clsINI.h"
#include "core/modMain.h"
#include "project/Components.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "sheet/F1Book.h"

#include "KeystashRegistration.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program folder of its own (VELMO_HOME) and a fresh program state for
// every test; the service objects are released afterwards.
class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VELMO_HOME", home.path().toUtf8());
        reset();
        ASSERT_EQ(callKeystash("DllRegisterServer"), S_OK);
    }

    void TearDown() override
    {
        reset();
        qunsetenv("VELMO_HOME");
    }

    static void reset()
    {
        Globals::releaseAll();
        modMain::resetStartState();
        modMain::IniFile().parseText(QString());
        modMain::LanguageFile().parseText(QString());
        CurrentFolder::reset();
    }

    void writeFile(const QString &name, const QByteArray &content) const
    {
        QFile file(home.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void writeIni(const QByteArray &system) const { writeFile(QStringLiteral("Velmo.ini"), "[SYSTEM]\r\n" + system); }

    // Writes the open project the way saving does: the settings and the
    // components onto their sheets, each form to its file beside the project.
    static void saveProject(const QString &path)
    {
        clsApp &app = Globals::App();
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        Components &registry = Globals::ProjectComponents();
        auto forms = app.Forms();
        for (int i = 1; i <= forms->Count(); ++i) {
            auto form = forms->Item(automation::Variant(int32_t(i)));
            const QString file = form->Name() + QStringLiteral(".vmf");
            form->Settings()->Update();
            form->Grid()->Write(folder + file, 12);
            registry.Item(QVariant(registry.IDbyObjID(form->Key())))->setFile(file);
        }
        app.Settings()->Update();
        registry.Update();
        app.Grid()->Write(path, 12);
    }

    QTemporaryDir home;
};
