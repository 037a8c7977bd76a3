/*
 * Gives the editor tests a complete program state built on real files in a temporary folder. SetUp
 * clears the globals, writes the files, points the ini object at its file and only then creates
 * the project; TearDown clears the globals again. The accessors look the objects up on each call,
 * so they stay valid after a test releases or recreates something.
 */
#pragma once

#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/clsApp.h"
#include "core/clsINI.h"
#include "core/modMain.h"
#include "editor/clsEditor.h"
#include "mainwindow/frmMain.h"
#include "project/Form.h"
#include "project/Forms.h"

#include "codeedit/CodeEditControl.h"

#include "TestSupport.h"
#include "ui/VbConstants.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program folder of its own (VELMO_HOME, holding "Velmo.ini" and
// "velmo.tme"), a new project with forms Form1 and Form2, and a fresh code
// editor object for every test.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VELMO_HOME", home.path().toUtf8());
        // Globals left over from an earlier test would keep their old values, so they go before
        // anything is built.
        reset();
        writeFile(QStringLiteral("Velmo.ini"), iniText());
        writeFile(QStringLiteral("velmo.tme"), templateText());
        modMain::IniFile().setFileName(home.filePath(QStringLiteral("Velmo.ini")));
        CurrentFolder::set(home.path());
        Globals::App().Create();
        auto forms = Globals::App().Forms();
        forms->Create();
        form(1)->Script = QStringLiteral("'one\r\nSub Form_Load()\r\nEnd Sub\r\n");
        form(2)->Script = QStringLiteral("'two\r\nSub Other()\r\nEnd Sub\r\n");
        form(1)->Activate(false, true);
        // Clears the marks left by the preparation, so that a test sees only its own edits.
        for (int i = 1; i <= 2; ++i)
            form(i)->ScriptModified = false;
    }

    void TearDown() override
    {
        reset();
        qunsetenv("VELMO_HOME");
    }

    // SetUp calls these two, so an override must have its data ready before the base SetUp runs.
    virtual QByteArray iniText() const { return "[SYSTEM]\r\nLANGUAGE=\r\n"; }
    virtual QByteArray templateText() const { return QByteArray(); }

    static void reset()
    {
        Globals::releaseAll();
        modMain::resetStartState();
        modMain::IniFile().parseText(QString());
        CurrentFolder::reset();
    }

    void writeFile(const QString &name, const QByteArray &content) const
    {
        QFile file(home.filePath(name));
        // A failed ASSERT leaves only this function, and the test itself runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // A missing file and an empty one both give empty bytes.
    QByteArray readFile(const QString &name) const
    {
        QFile file(home.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Counts from 1, as the project's collections do.
    static automation::Ref<Form> form(int i) { return Globals::App().Forms()->Item(automation::Variant(int32_t(i))); }
    static clsEditor &editor() { return Globals::ScriptEditor(); }
    static codeedit::CodeEditControl &control() { return *Globals::ScriptEditor().Script; }

    QTemporaryDir home;
};
