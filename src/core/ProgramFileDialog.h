#pragma once

#include <QString>

#include <functional>
#include <optional>

// The program's own file dialogs (project, form, module, script, package,
// query, export and import). They start in the program's current folder, and
// a name typed without the chosen filter's extension gets it, so that
// "BookShop" under "Project Files (*.vmp)" is saved as "BookShop.vmp".
// Scripts' Sys dialogs do not come here: they return what was typed.
class ProgramFileDialog {
public:
    // Save dialog proposing `name` in the current folder. The completed name
    // is asked about once: "'<name>' already exists.Overwrite?" (Yes/No). Nothing
    // when cancelled, empty or not confirmed, or when `refused` (given the
    // chosen path resolved against the current folder) says no before that
    // question, having said why.
    // Without askOverwrite an existing file is taken without the question (a
    // file the caller adds to rather than replaces).
    static std::optional<QString> save(const QString &title, const QString &name, const QString &filter,
                                       const std::function<bool(const QString &)> &refused = {},
                                       bool askOverwrite = true);
    // Open dialog starting in the current folder (with `name` proposed).
    static std::optional<QString> open(const QString &title, const QString &name, const QString &filter);

private:
    // Where a dialog starts: `name` resolved against the current folder, or
    // the current folder itself for an empty name.
    static QString startPath(const QString &name);
    // The question asked before a file is replaced; true for Yes.
    static bool confirmOverwrite(const QString &file);
};
