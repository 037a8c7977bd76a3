#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the project explorer shows, gathered from the project before the tree
// is built: the tree's nodes follow from this alone.
struct ExplorerModel {
    enum class View { OneFile, Code, Design };

    struct Field {
        QString name;
        int rows = 1, cols = 1, rowStep = 1, colStep = 1;
    };
    struct SheetObject {
        int id = 0;
        int type = 0;   // 5 chart, 7 button, 9 check box, 10 list box, 11 …
        QString name;
    };
    // A procedure list: "Sub "/"Function " + name per procedure, or one
    // entry "?" + description + " in Line " + line when the script does not compile.
    struct Form {
        QString name;
        QString fileName;        // of the form file, no folder
        QString scriptFileName;  // of its script file, no folder
        QList<Field> fields;
        QList<SheetObject> objects;
        QStringList procedures;
        bool missing = false;    // its file could not be loaded: a record only
    };
    struct Module {
        QString name;
        QString fileName;
        QStringList procedures;
        bool missing = false;
    };
    struct Reference {
        QString objId;
        QString file;
    };

    View view = View::Design;
    QString projectText;        // name + " (" + project file name + ")"
    QList<Form> forms;          // own forms only
    bool listModules = false;   // in the script layout
    QList<Module> modules;      // own modules only
    QList<Reference> references;
    QString editorFileName;     // one-file view: the editor's file
    QStringList editorProcedures;
    QString selectKey;          // the node to select; none when no node has it
};
