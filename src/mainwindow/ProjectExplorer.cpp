#include "ProjectExplorer.h"
#include "core/KeyedTree.h"

#include <QApplication>
#include <QPalette>
#include <QTreeWidgetItem>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
QString withFile(const QString &text, const QString &fileName)
{
    return text + QStringLiteral(" (") + fileName + QStringLiteral(")");
}

int objectImage(int type)
{
    switch (type) {
    case 7: return ProjectExplorer::ButtonImage;
    case 9: return ProjectExplorer::CheckBoxImage;
    case 10: return ProjectExplorer::ListBoxImage;
    case 11: return ProjectExplorer::Type11Image;
    default: return 0;
    }
}

// Adds a node; null when the tree refuses it (key taken, parent missing).
QTreeWidgetItem *tryAdd(KeyedTree &tree, const QString &parent, const QString &key, const QString &text,
                        const QString &tag, int image)
{
    try {
        return tree.add(parent, key, text, image, tag);
    } catch (...) {
        return nullptr;
    }
}

// A form or module kept only as its record: greyed, with the error image
// and a tooltip that says why.
QTreeWidgetItem *addMissing(KeyedTree &tree, const QString &parent, const QString &name, const QString &fileName)
{
    QTreeWidgetItem *node = tryAdd(tree, parent, name, withFile(name, fileName),
                                   QString::fromLatin1(ProjectExplorer::MissingTag), ProjectExplorer::ErrorImage);
    if (node) {
        node->setForeground(0, QApplication::palette().brush(QPalette::Disabled, QPalette::Text));
        node->setToolTip(0, QStringLiteral("File '") + fileName + QStringLiteral("' not found"));
    }
    return node;
}

// A sorted, visible folder under Project. None when a form took its key:
// the folder is left out with everything under it, which would otherwise
// land under that form.
QTreeWidgetItem *addFolder(KeyedTree &tree, const QString &name)
{
    QTreeWidgetItem *folder =
        tryAdd(tree, QStringLiteral("Project"), name, name, name, ProjectExplorer::FolderImage);
    if (folder) {
        tree.setSorted(folder);
        tree.ensureVisible(folder);
    }
    return folder;
}

struct Child {
    QString key, text, tag;
    int image;
};

// Children of a node about to be marked sorted, added in the order the mark
// would put them in (by text, letter case aside; equal texts in list order),
// so that it finds them in place instead of taking them all out and back.
// Where a key comes twice, the first entry is the one kept, as when adding
// them in list order. No owner key makes them roots, in list order.
void addInSortedOrder(KeyedTree &tree, const QString &owner, const QList<Child> &children)
{
    QTreeWidgetItem *parent = owner.isEmpty() ? nullptr : tree.find(owner);
    if (!owner.isEmpty() && !parent)
        return;
    // The first entry of each key, found by sorting the keys (cheaper than
    // hashing them all: a form has hundreds of fields).
    std::vector<int> order(size_t(children.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&children](int a, int b) {
        const int c = children[a].key.compare(children[b].key);
        return c < 0 || (c == 0 && a < b);
    });
    const auto repeated = std::unique(order.begin(), order.end(), [&children](int a, int b) {
        return children[a].key == children[b].key;
    });
    order.erase(repeated, order.end());
    std::sort(order.begin(), order.end()); // back to list order
    if (parent)
        std::stable_sort(order.begin(), order.end(), [&children](int a, int b) {
            return KeyedTree::compareTexts(children[a].text, children[b].text) < 0;
        });
    for (const int i : order) {
        try {
            tree.addUnder(parent, children[i].key, children[i].text, children[i].image, children[i].tag);
        } catch (...) {
            // A key already in the tree: the node is left out, as tryAdd does.
        }
    }
}

// The nodes of a procedure list under `owner`: one error node when the
// script does not compile, else one bold node per procedure.
QTreeWidgetItem *addProcedures(KeyedTree &tree, const QString &owner, const QStringList &procedures,
                               const QString &procedureTag, const QString &errorTag)
{
    if (!procedures.isEmpty() && procedures.first().startsWith(QLatin1Char('?'))) {
        const QString text = procedures.first().mid(1);
        // Error keys start with the owner's name and a "." and clash with no
        // procedure key: procedure entries begin with "Sub " or "Function ".
        return tryAdd(tree, owner, owner + QStringLiteral(".?Error"), text, errorTag, ProjectExplorer::ErrorImage);
    }
    for (const QString &entry : procedures) {
        if (entry.isEmpty())
            continue;
        const QString name = entry.mid(entry.indexOf(QLatin1Char(' ')) + 1).trimmed();
        if (QTreeWidgetItem *node =
                tryAdd(tree, owner, owner + QLatin1Char('.') + entry, name, procedureTag, ProjectExplorer::ProcedureImage))
            KeyedTree::setBold(node, true);
    }
    return nullptr;
}
} // namespace

QString ProjectExplorer::sizeSuffix(const ExplorerModel::Field &field)
{
    if (field.rows <= 1 && field.cols <= 1)
        return {};
    QString text = QStringLiteral(" (") + QString::number(field.rows) + QLatin1Char(',') + QString::number(field.cols);
    if (field.rowStep != 1 || field.colStep != 1)
        text += QLatin1Char(',') + QString::number(field.rowStep) + QLatin1Char(',') + QString::number(field.colStep);
    return text + QLatin1Char(')');
}

void ProjectExplorer::build(KeyedTree &tree, const ExplorerModel &model)
{
    tree.clear();
    tree.setShowImages(true);

    if (model.view == ExplorerModel::View::OneFile) {
        const bool addIn = model.editorFileName.contains(QStringLiteral(".vma"), Qt::CaseInsensitive);
        QTreeWidgetItem *file = tryAdd(tree, {}, QStringLiteral("File"),
                                       withFile(addIn ? QStringLiteral("AddIn") : QStringLiteral("VBScript"),
                                                model.editorFileName),
                                       QStringLiteral("File"), FileImage);
        if (file) {
            tree.setSorted(file);
            tree.ensureVisible(file);
            if (QTreeWidgetItem *error = addProcedures(tree, QStringLiteral("File"), model.editorProcedures,
                                                       QStringLiteral("ProcedureScript"), QStringLiteral("ErrorScript")))
                tree.ensureVisible(error);
        }
        if (QTreeWidgetItem *selected = tree.find(model.selectKey))
            tree.select(selected);
        return;
    }

    tryAdd(tree, {}, QStringLiteral("Project"), model.projectText, QStringLiteral("Project"), ProjectImage);
    QTreeWidgetItem *formsFolder =
        tryAdd(tree, QStringLiteral("Project"), QStringLiteral("Forms"), QStringLiteral("Forms"), QStringLiteral("Forms"), FolderImage);
    if (formsFolder) {
        tree.setSorted(formsFolder);
        tree.ensureVisible(formsFolder);
    }
    // The forms and their nodes are filled in while the folder is out of the
    // tree: inside it, every node added would be announced to the view.
    QTreeWidgetItem *formsParent = formsFolder ? formsFolder->parent() : nullptr;
    const int formsPlace = formsParent ? formsParent->indexOfChild(formsFolder) : -1;
    if (formsParent)
        formsParent->takeChild(formsPlace);

    const bool design = model.view == ExplorerModel::View::Design;
    for (const ExplorerModel::Form &form : model.forms) {
        if (form.missing) {
            addMissing(tree, QStringLiteral("Forms"), form.name, design ? form.fileName : form.scriptFileName);
            continue;
        }
        QTreeWidgetItem *node =
            tryAdd(tree, QStringLiteral("Forms"), form.name,
                   withFile(form.name, design ? form.fileName : form.scriptFileName), QStringLiteral("Form"),
                   design ? FormDesignImage : FormCodeImage);
        if (!node)
            continue;
        if (design) {
            QList<Child> children;
            children.reserve(form.fields.size() + form.objects.size());
            for (const ExplorerModel::Field &field : form.fields)
                children.append({form.name + QLatin1Char('.') + field.name, field.name + sizeSuffix(field),
                                 QStringLiteral("Field"), FieldImage});
            for (const ExplorerModel::SheetObject &object : form.objects) {
                if (object.type == 5)
                    children.append({form.name + QStringLiteral(".Chart.") + QString::number(object.id),
                                     QStringLiteral("chChart"), QStringLiteral("Obj"), ChartImage});
                else
                    children.append({form.name + QLatin1Char('.') + object.name, object.name, QStringLiteral("Obj"),
                                     objectImage(object.type)});
            }
            addInSortedOrder(tree, form.name, children);
        } else {
            addProcedures(tree, form.name, form.procedures, QStringLiteral("Procedure"), QStringLiteral("Error"));
        }
        tree.setSorted(node);
    }

    if (formsParent) {
        formsParent->insertChild(formsPlace, formsFolder);
        tree.ensureVisible(formsFolder);
    }

    if (model.listModules && !model.modules.isEmpty() && addFolder(tree, QStringLiteral("Modules"))) {
        for (const ExplorerModel::Module &module : model.modules) {
            if (module.missing) {
                addMissing(tree, QStringLiteral("Modules"), module.name, module.fileName);
                continue;
            }
            QTreeWidgetItem *node = tryAdd(tree, QStringLiteral("Modules"), module.name,
                                           withFile(module.name, module.fileName), QStringLiteral("Module"), FormCodeImage);
            if (!node)
                continue;
            tree.setSorted(node);
            tree.ensureVisible(node);
            addProcedures(tree, module.name, module.procedures, QStringLiteral("ProcedureLib"), QStringLiteral("ErrorLib"));
        }
    }

    if (!model.references.isEmpty() && addFolder(tree, QStringLiteral("References"))) {
        for (const ExplorerModel::Reference &reference : model.references)
            if (QTreeWidgetItem *node = tryAdd(tree, QStringLiteral("References"), reference.objId,
                                               withFile(reference.objId, reference.file), reference.file, ReferenceImage))
                tree.ensureVisible(node);
    }

    if (QTreeWidgetItem *selected = tree.find(model.selectKey))
        tree.select(selected);
}
