#pragma once

class frmMain;

// The design-mode Project menu: forms, modules, library references, the
// project properties and the package compile, in menu order. The items
// that depend on the project are enabled when the menu opens (Click).
class ProjectMenu {
public:
    static void build(frmMain &window);
    // Opening the menu: Remove Form with more than one form, Remove Module
    // with a current module, Remove Reference with a library node of the
    // project explorer selected.
    static void Click(frmMain &window);

    static void NewForm(frmMain &window);
    static void AddForm(frmMain &window);
    static void RemoveForm();
    static void NewModule();
    static void AddModule();
    static void RemoveModule();
};
