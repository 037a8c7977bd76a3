#pragma once

#include "automation/Object.h"
#include "automation/Ref.h"
#include "automation/Variant.h"

#include <QPointer>
#include <QString>

#include <memory>

class frmFields;
class frmQuery;

// The one way to the query builder, the field picker and the SQL browser
// result sheet, for the SQL editor, the designer's Add Fields, the quick
// report wizard and scripts ("SQLBrowser"). Both dialogs are created at
// first use and kept while hidden, so a second showing finds the first one's
// state; Cancel, QueryBuilderClear and SelFieldsClose discard them.
class clsSQLBrowser : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    clsSQLBrowser();
    ~clsSQLBrowser() override;

    // The menu-tree pane's visibility, saved by Activate for Hide.
    bool ShowTreeDoc = false;

    void Activate();
    void Hide();

    bool QueryBuilderShow(const automation::Variant &Title = automation::Variant::missing());
    automation::Variant QueryBuilderClear();
    QString QueryBuilderSQLstring();
    QString QueryBuilderSQLstringFormated(const QString &strSQL);
    QString QueryBuilderGetSelField(const automation::Variant &FieldNo);
    qint16 QueryBuilderSelFieldsCount();
    QString QueryBuilderGetGrpField(const automation::Variant &FieldNo);
    qint16 QueryBuilderGrpFieldsCount();
    QString QueryBuilderGetOrdField(const automation::Variant &FieldNo);
    qint16 QueryBuilderOrdFieldsCount();

    bool SelFields(const automation::Variant &Title = automation::Variant::missing());
    bool SelFieldsClear();
    bool SelFieldsClose();
    bool SelAddAlias();
    bool SelFormLayout();
    QString GetSelField(const automation::Variant &FieldNo);
    QString GetSelTable(const automation::Variant &TableNo);
    qint16 SelFieldsCount();
    qint16 SelTablesCount();
    // Places the picked columns as bound fields on the current form, from the
    // design sheet's active cell down a column (Form Layout) or across a row.
    automation::Variant AddFields();

    // The dialogs, created and loaded on first use; nullptr when loading
    // failed for want of a connection.
    frmQuery *builder();
    frmFields *picker();

private:
    std::unique_ptr<frmQuery> m_builder;
    std::unique_ptr<frmFields> m_picker;
    // The view shown when the result sheet was entered, shown again by Hide.
    QPointer<QObject> m_viewBefore;
};

namespace Globals {
clsSQLBrowser &SQLBrowser();
automation::Ref<clsSQLBrowser> SQLBrowserRef();
void releaseSQLBrowser();
} // namespace Globals
