#pragma once

#include "automation/Ref.h"
#include "project/Form.h"
#include "project/Module.h"

#include <QString>

#include <utility>
#include <vector>

// What saving the project under another name changes before it is done: the
// current folder, the project's file and caption, the forms' keys, the files
// recorded for forms and modules, and what counts as unsaved. Taken before a
// Save As starts and put back when it does not succeed (a name cancelled, a
// write that failed), so that the next Save writes where the project is and
// what went only into the abandoned target is still to be saved.
class ProjectSaveState {
public:
    // Takes the state of the open project now.
    ProjectSaveState();
    // Puts it back; every step runs whatever an earlier one met.
    void restore() const;

private:
    struct Record {
        QString key;
        QString objID;
        QString file;
    };
    struct Label {
        QString id;
        QString formKey;
    };
    struct ModuleMark {
        automation::Ref<Module> module;
        bool scriptModified;
        QString script;
    };

    QString m_folder;
    QString m_file;
    QString m_caption;
    bool m_workbookModified = false;
    bool m_settingsModified = false;
    bool m_branchesModified = false;
    bool m_componentsModified = false;
    bool m_referencesModified = false;
    std::vector<Record> m_records;
    std::vector<Label> m_labels;
    std::vector<std::pair<automation::Ref<Form>, Form::SaveMark>> m_forms;
    std::vector<ModuleMark> m_modules;
};
