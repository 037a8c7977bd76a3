// Builds the demo application: an SQLite database of a small trading company
// and a project with its forms (record cards, an order with its lines, a
// cross-tab, a report), a Global module and a menu tree. Usage:
//   velmo-make-demo <folder>      writes <folder>/demo.db, <folder>/Demo.vmp,
//                                 its form files and <folder>/demo-version
//   velmo-make-demo --version     prints the version of the demo it makes
//   velmo-make-demo --place-window  gives the user's main window a size that
//                                 shows the demo's forms, unless it has one
#include "app/Wiring.h"
#include "core/AppSettings.h"
#include "core/CurrentFolder.h"
#include "core/GlobalServices.h"
#include "core/modCommonFunctions.h"
#include "core/clsApp.h"
#include "project/Branches.h"
#include "project/Component.h"
#include "project/Components.h"
#include "core/Setting.h"
#include "core/Settings.h"
#include "project/Field.h"
#include "project/Fields.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "project/Module.h"
#include "project/Modules.h"
#include "sheet/CellFormat.h"
#include "sheet/F1Book.h"
#include "sheet/SheetObject.h"
#include "sheet/Workbook.h"
#include "fileio/AtomicFile.h"
#include "ui/PerUserSettings.h"
#include "ui/PromptService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>
#include <initializer_list>

namespace {

// Raised whenever the demo changes, so that tools/run-demo.sh replaces a
// demo made by an older generator.
constexpr int DemoVersion = 3;

// The main window's first placement, in twips, for a user who has none:
// what an installer would write. The program's own first size is too small
// for the demo's lists.
void placeWindowOnce()
{
    const QString app = QStringLiteral("Velmora"), section = QStringLiteral("Settings");
    if (!ui::PerUserSettings::GetSetting(app, section, QStringLiteral("MainWidth")).isEmpty())
        return;
    const std::pair<const char *, int> placement[] = {
        {"MainLeft", 600}, {"MainTop", 600}, {"MainWidth", 17700}, {"MainHeight", 11400}};
    for (const auto &[key, twips] : placement)
        ui::PerUserSettings::SaveSetting(app, section, QString::fromLatin1(key), QString::number(twips));
}

// Nothing may wait for a person here: every prompt is printed and refused.
class RefusingResponder : public ui::PromptResponder {
public:
    ui::PromptAnswer answer(const ui::Prompt &prompt) override
    {
        std::fprintf(stderr, "velmo-make-demo: %s\n", qPrintable(prompt.describe()));
        ++count;
        ui::PromptAnswer a;
        a.cancelled = true;
        a.code = prompt.kind == ui::Prompt::Kind::MessageBox ? ui::vbOK : 0;
        return a;
    }
    int count = 0;
};

// A column of a record card: its caption, what it holds (Text up to `size`
// characters, a Number, a whole number) and whether it must be filled in.
enum class Kind { Text, Number, Whole };

struct Column {
    const char *name;
    const char *caption;
    Kind kind = Kind::Text;
    int size = 0;
    bool required = false;
};

struct FormPlan {
    const char *name;
    const char *caption;
    const char *noun;  // one record, in a sentence ("customer")
    const char *key;   // the table's key column
    const char *query;
    QList<Column> columns;
    const char *uses;  // SQL counting the orders that use a record, its key appended
    const char *newValues; // VBScript setting the columns a new record needs beyond the card's
    const char *fieldCheck = ""; // VBScript refusing a typed value in Form_FieldChange
};

// VBScript of the demo's forms, written as text with @NAME@ marks that the
// generator fills in; the scripts keep the CR LF line ends of Windows.
QString vbs(const char *text, const QList<std::pair<const char *, QString>> &marks)
{
    QString script = QString::fromUtf8(text);
    for (const auto &[mark, value] : marks)
        script.replace(QLatin1Char('@') + QLatin1String(mark) + QLatin1Char('@'), value);
    script.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return script.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// What was typed and not saved yet, asked about before a move or a Refresh
// drops it: Yes saves it through the form's own SaveCard (no second
// question), No drops it, Cancel stays. Changed is set by the form's
// Form_FieldChange and whatever else edits it, and cleared when it shows
// the database's values again.
QString changesScript(const QString &caption)
{
    return vbs(R"VB('Changed is True while the form shows values typed and not saved.
Dim Changed
'True when the form may go on to a move or Refresh that would drop what was typed.
Function ChangesSettled()
 ChangesSettled = True
 If Not ActiveForm.EditEnabled Then Exit Function
 If ActiveForm.View.EndEdit Then
  ChangesSettled = False
  Exit Function
 End If
 If Not Changed Then Exit Function
 Select Case MsgBox("Save the changes first?" & vbCrLf & "No drops them; Cancel stays here.", vbYesNoCancel + vbQuestion, "@CAPTION@")
  Case vbYes
   SaveCard False
   ChangesSettled = Not Changed
  Case vbNo
   Changed = False
  Case Else
   ChangesSettled = False
 End Select
End Function
)VB", {{"CAPTION", caption}});
}

// A quantity as both the order card and the Orders list take it: a whole
// number from 1 to 100000, checked before anything converts it.
QString quantityScript()
{
    return vbs(R"VB(Function IsQuantity(Text)
 IsQuantity = False
 t = Trim(Text)
 If t = "" Or Not IsNumeric(t) Then Exit Function
 For i = 1 To Len(t)
  If InStr("0123456789", Mid(t, i, 1)) = 0 Then Exit Function
 Next
 If Len(t) > 6 Then Exit Function
 If CLng(t) < 1 Or CLng(t) > 100000 Then Exit Function
 IsQuantity = True
End Function
)VB", {});
}

// A form that keeps its records in recordset 0 and shows the current one
// through its own ShowRecord: Show, a Refresh that stays on the record shown,
// and the record stepping of the Document menu, each asking first when
// changes would be dropped.
QString recordScript(const QString &query, const char *key, const QString &caption)
{
    return changesScript(caption) + vbs(R"VB(Sub Form_Show()
 If ActiveForm.View.Query("@QUERY@", 0, 2) Then ShowRecord
End Sub
'Refresh reads the records again and stays on the one shown.
Sub Form_Refresh()
 If Not ChangesSettled() Then Exit Sub
 Set rs = ActiveForm.View.RS(0)
 key = Empty
 If Not (rs.EOF Or rs.BOF) Then key = rs.Fields("@KEY@").Value
 If Not ActiveForm.View.Query("@QUERY@", 0, 2) Then Exit Sub
 GoToKey key
End Sub
Sub GoToKey(Key)
 Set v = ActiveForm.View
 If Not IsEmpty(Key) And Not IsNull(Key) And v.RecordCount(0) > 0 Then
  k = CLng(Key)
  v.Find k, "@KEY@"
 End If
 ShowRecord
End Sub
Sub Form_GoTop()
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 ActiveForm.View.RS(0).MoveFirst : ShowRecord
End Sub
Sub Form_GoBottom()
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 ActiveForm.View.RS(0).MoveLast : ShowRecord
End Sub
Sub Form_GoNext()
 StepRecord True
End Sub
Sub Form_GoPrevious()
 StepRecord False
End Sub
'One record on or back, staying on the last or the first.
Sub StepRecord(Forward)
 If ActiveForm.View.RecordCount(0) = 0 Then Exit Sub
 If Not ChangesSettled() Then Exit Sub
 Set rs = ActiveForm.View.RS(0)
 If Forward Then
  rs.MoveNext
  If rs.EOF Then rs.MoveLast
 Else
  rs.MovePrevious
  If rs.BOF Then rs.MoveFirst
 End If
 ShowRecord
End Sub
)VB", {{"QUERY", query}, {"KEY", QString::fromLatin1(key)}});
}

QString fieldName(const FormPlan &plan, const Column &column)
{
    return QStringLiteral("fld") + QString::fromLatin1(plan.name) + QString::fromLatin1(column.name);
}

// The checks a column's value must pass before a save: what the database
// would refuse (an empty required value, a text longer than its column,
// letters in a number).
QString columnChecks(const FormPlan &plan, const Column &column)
{
    const QString field = fieldName(plan, column);
    const QString caption = QString::fromUtf8(column.caption);
    QString checks = QStringLiteral(" t = Trim(v.Fields(\"%1\").value)\n").arg(field);
    auto refuse = [&](const QString &condition, const QString &message) {
        checks += QStringLiteral(" If %1 Then\n  Refuse \"%2\", %3\n  Exit Function\n End If\n")
                      .arg(condition, field, message);
    };
    if (column.required)
        refuse(QStringLiteral("t = \"\""), QStringLiteral("\"%1 must be filled in.\"").arg(caption));
    if (column.kind == Kind::Text) {
        refuse(QStringLiteral("Len(t) > %1").arg(column.size),
               QStringLiteral("\"%1 takes at most %2 characters, not \" & Len(t) & \".\"").arg(caption).arg(column.size));
        // Saved as shown: "Chai " is the name "Chai", not a second product.
        checks += QStringLiteral(" If v.Fields(\"%1\").value <> t Then v.Fields(\"%1\").value = t\n").arg(field);
        return checks;
    }
    refuse(QStringLiteral("t <> \"\" And Not IsNumberText(t)"),
           QStringLiteral("\"%1: \"\"\" & t & \"\"\" is not a number (decimals take a point).\"").arg(caption));
    refuse(QStringLiteral("t <> \"\" And Left(t, 1) = \"-\""), QStringLiteral("\"%1 must not be negative.\"").arg(caption));
    if (column.kind == Kind::Whole)
        refuse(QStringLiteral("t <> \"\" And InStr(t, \".\") + InStr(t, \",\") + InStr(LCase(t), \"e\") > 0"),
               QStringLiteral("\"%1 must be a whole number.\"").arg(caption));
    return checks;
}

// A record card's script: showing, stepping, finding, adding, deleting and
// saving its records, each save checked first and its failures told.
QString formScript(const FormPlan &plan, const QString &query)
{
    QString show, clear, list, cases, checks, adds;
    for (const Column &column : plan.columns) {
        const QString field = fieldName(plan, column);
        show += QStringLiteral(" v.Fields(\"%1\").Refresh \"\", 0, 0, \"\", vmRefreshValues\n").arg(field);
        clear += QStringLiteral(" v.Fields(\"%1\").Clear\n").arg(field);
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('"') + field + QLatin1Char('"');
        cases += QStringLiteral("  Case \"%1\": CaptionOf = \"%2\"\n").arg(field, QString::fromUtf8(column.caption));
        checks += columnChecks(plan, column);
        adds += QStringLiteral(" rs.Fields(\"%1\").Value = CellValue(\"%2\")\n").arg(QString::fromLatin1(column.name), field);
    }
    adds += QString::fromLatin1(plan.newValues);
    const QString noun = QString::fromLatin1(plan.noun);
    const QString caption = QString::fromLatin1(plan.caption);
    const Column &first = plan.columns.first();
    return vbs(R"VB('A record card: recordset 0 holds the @NOUNS@, the one-cell fields show the current one.
'Adding is True while a new record is typed; Failed collects what Form_Error reports during a save.
Dim Adding, Failed
Sub ShowRecord()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 Adding = False
 Changed = False
 If rs.EOF Or rs.BOF Then
  ClearCard
  Sys.Status "No @NOUNS@ to show"
  Exit Sub
 End If
@SHOW@ Sys.Status "@CAPTION@: " & (rs.AbsolutePosition + 1) & " of " & rs.RecordCount
End Sub
Sub ClearCard()
 Set v = ActiveForm.View
@CLEAR@End Sub
Function CardFields()
 CardFields = Array(@LIST@)
End Function
'The caption of a field of the card; "" for a field that is no column of it.
Function CaptionOf(Field)
 CaptionOf = ""
 Select Case Field
@CASES@ End Select
End Function
'The text of a field for the database: Null when it is empty.
Function CellValue(Field)
 t = Trim(ActiveForm.View.Fields(Field).value)
 If t = "" Then
  CellValue = Null
 Else
  CellValue = t
 End If
End Function
'A number as the database reads it: digits, a point, a sign, an exponent; no
'thousands separators or decimal commas, which it would refuse.
Function IsNumberText(t)
 IsNumberText = False
 If Not IsNumeric(t) Then Exit Function
 For i = 1 To Len(t)
  If InStr("0123456789.-+eE", Mid(t, i, 1)) = 0 Then Exit Function
 Next
 IsNumberText = True
End Function
'A value typed over: the card now holds changes to save.
Function Form_FieldChange(Value, Field)
@FIELDCHECK@ Changed = True
End Function
@QUERYSCRIPT@'Typed text as a literal inside a LIKE pattern: Jet's wildcards and the opening bracket
'are bracketed, quotes doubled, so the text finds itself and stays data.
Function LikeText(Text)
 t = Replace(Text, "[", "[[]")
 t = Replace(t, "*", "[*]")
 t = Replace(t, "?", "[?]")
 t = Replace(t, "#", "[#]")
 LikeText = Replace(t, "'", "''")
End Function
'Find: the first @NOUN@ whose @NAMELOWER@ begins with the text asked for, looked up in the
'database and made the current record of the card's recordset.
Sub Form_Find()
 If Not ChangesSettled() Then Exit Sub
 t = Trim(InputBox("Find the first @NOUN@ whose @NAMELOWER@ begins with:", "Find"))
 If t = "" Then Exit Sub
 Set v = ActiveForm.View
 'The program's SQL is Jet's: * stands for the rest of the name.
 If Not v.Query("SELECT @KEY@ FROM @TABLE@ WHERE @NAMECOL@ LIKE '" & LikeText(t) & "*' ORDER BY @NAMECOL@", 5) Then Exit Sub
 If v.RS(5).EOF Then
  MsgBox "No @NOUN@ begins with """ & t & """.", vbInformation, "Find"
  Exit Sub
 End If
 k = CLng(v.RS(5).Fields("@KEY@").Value)
 If v.Find(k, "@KEY@") Then
  ShowRecord
 Else
  MsgBox "The @NOUN@ found is not among those listed here.", vbInformation, "Find"
 End If
End Sub
'New: an empty card; Update (F12) adds it, a move or Refresh drops it.
Sub Form_New()
 If Not ChangesSettled() Then Exit Sub
 ClearCard
 Adding = True
 Sys.Status "New @NOUN@: type its values, then Document > Update (F12)"
 r = 0 : c = 0
 ActiveForm.View.Fields("@FIRSTFIELD@").Activate r, c
End Sub
'Delete: the record shown, after asking; one that orders use stays.
Sub Form_Delete()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 If Adding Then
  ShowRecord
  Exit Sub
 End If
 If rs.EOF Or rs.BOF Then Exit Sub
 name = rs.Fields("@NAMECOL@").Value
 key = CLng(rs.Fields("@KEY@").Value)
 If v.Query("@USES@" & key, 5) Then
  n = v.RS(5).Fields("Uses").Value
  If n > 0 Then
   MsgBox """" & name & """ is used by " & n & " orders and cannot be deleted.", vbExclamation, "@CAPTION@"
   Exit Sub
  End If
 End If
 If MsgBox("Delete """ & name & """?", vbYesNo + vbQuestion + vbDefaultButton2, "@CAPTION@") <> vbYes Then Exit Sub
 pos = rs.AbsolutePosition + 1
 On Error Resume Next
 rs.Delete
 problem = Err.Description
 refused = (Err.Number <> 0)
 On Error GoTo 0
 If refused Then
  MsgBox """" & name & """ was not deleted: " & problem, vbExclamation, "@CAPTION@"
  Exit Sub
 End If
 If Not v.Query("@QUERY@", 0, 2) Then Exit Sub
 n = v.RecordCount(0)
 If pos > n Then pos = n
 If pos >= 1 Then v.RsGo pos
 ShowRecord
 Sys.Status """" & name & """ deleted"
End Sub
'Update: the checks come first, so that a refused value stays to be corrected.
Sub Form_Update()
 SaveCard True
End Sub
'Adds or saves the card, after asking when Ask; Changed stays True when nothing was saved.
Sub SaveCard(Ask)
 Set v = ActiveForm.View
 If v.EndEdit Then Exit Sub
 If Not Checked() Then Exit Sub
 If Adding Then
  If Ask Then
   If MsgBox("Add this @NOUN@?", vbYesNo + vbQuestion, "@CAPTION@") <> vbYes Then Exit Sub
  End If
  AddRecord
 Else
  If v.RS(0).EOF Or v.RS(0).BOF Then Exit Sub
  If Ask Then
   If MsgBox("Save the changes to this record?", vbYesNo + vbQuestion, "@CAPTION@") <> vbYes Then Exit Sub
  End If
  SaveRecord
 End If
End Sub
'What the database would refuse, said before anything is written.
Function Checked()
 Checked = False
 Set v = ActiveForm.View
@CHECKS@ Checked = True
End Function
Sub Refuse(Field, Text)
 MsgBox Text, vbExclamation, "@CAPTION@"
 r = 0 : c = 0
 ActiveForm.View.Fields(Field).Activate r, c
End Sub
'The card's fields written in one transaction; a field the database refuses
'reports through Form_Error, nothing is kept, and the typed values come back.
Sub SaveRecord()
 Set v = ActiveForm.View
 names = CardFields()
 Dim kept()
 ReDim kept(UBound(names))
 For i = 0 To UBound(names)
  kept(i) = v.Fields(names(i)).value
 Next
 Failed = ""
 WS.BeginTrans
 ok = True
 For i = 0 To UBound(names)
  If Not v.Fields(names(i)).Update Then
   ok = False
   Exit For
  End If
 Next
 If ok And Failed = "" Then
  WS.CommitTrans
  Changed = False
  Sys.Status "Saved"
  Exit Sub
 End If
 On Error Resume Next
 WS.Rollback
 On Error GoTo 0
 For i = 0 To UBound(names)
  v.Fields(names(i)).value = kept(i)
 Next
 If Failed = "" Then Failed = vbCrLf & "A script refused the save."
 MsgBox "The record was not saved:" & Failed, vbExclamation, "@CAPTION@"
End Sub
'A field's save that fails reports here: which field, and why.
Function Form_Error(Kind, Number, Description, Source, Field, RS, FormRS)
 If Kind <> "UpdateField" Then Exit Function
 c = CaptionOf(Field)
 If c <> "" Then Failed = Failed & vbCrLf & c & ": " & Description
End Function
Sub AddRecord()
 Set v = ActiveForm.View
 Set rs = v.RS(0)
 On Error Resume Next
 rs.AddNew
@ADDS@ rs.Update
 problem = Err.Description
 refused = (Err.Number <> 0)
 If refused Then rs.CancelUpdate
 On Error GoTo 0
 If refused Then
  MsgBox "The @NOUN@ was not added: " & problem, vbExclamation, "@CAPTION@"
  Exit Sub
 End If
 'The new record is the recordset's last: its key is the one the database gave it.
 rs.MoveLast
 key = rs.Fields("@KEY@").Value
 If Not v.Query("@QUERY@", 0, 2) Then Exit Sub
 GoToKey key
 Sys.Status "@CAPTIONONE@ added"
End Sub
)VB",
               {{"SHOW", show},
                {"CLEAR", clear},
                {"LIST", list},
                {"CASES", cases},
                {"CHECKS", checks},
                {"ADDS", adds},
                {"QUERYSCRIPT", recordScript(query, plan.key, caption)},
                {"FIELDCHECK", QString::fromLatin1(plan.fieldCheck)},
                {"QUERY", query},
                {"KEY", QString::fromLatin1(plan.key)},
                {"TABLE", caption},
                {"NAMECOL", QString::fromLatin1(first.name)},
                {"NAMELOWER", QString::fromUtf8(first.caption).toLower() + QStringLiteral(" name")},
                {"FIRSTFIELD", fieldName(plan, first)},
                {"NOUN", noun},
                {"NOUNS", noun + QLatin1Char('s')},
                {"CAPTION", caption},
                {"CAPTIONONE", noun.left(1).toUpper() + noun.mid(1)},
                {"USES", QString::fromLatin1(plan.uses)}});
}

bool createDatabase(const QString &path, const QString &script)
{
    QFile::remove(path);
    QFile sql(script);
    if (!sql.open(QIODevice::ReadOnly))
        return false;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QString text = QString::fromUtf8(sql.readAll());
        QStringList statements;
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QStringLiteral("--")))
                continue;
            statements.append(line);
        }
        QSqlQuery query(db);
        for (const QString &statement : statements.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
            if (statement.trimmed().isEmpty())
                continue;
            if (!query.exec(statement)) {
                std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    return ok;
}

// The length of the longest text a query's first column gives.
int longestText(const QString &database, const QString &sql)
{
    int length = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lengths"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery query(sql, db);
            if (query.next())
                length = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lengths"));
    return length;
}

// A column width in twips that shows that many characters of the sheet's
// default font, with a little room.
int textWidth(int characters)
{
    return characters * 130 + 300;
}

void setSetting(const QString &name, const QString &value)
{
    if (auto entry = Globals::App().Settings()->Item(automation::Variant(name)))
        entry->setValue(automation::Variant(value));
}

void nameForm(Form &form, const QString &name, const QString &caption)
{
    form.setName(name);
    form.setCaption(caption);
    form.setFile(name + QStringLiteral(".vmf"));
    // The project's component record carries the form's name too.
    Components &registry = Globals::ProjectComponents();
    if (Component *record = registry.Item(QVariant(registry.IDbyObjID(form.Key())))) {
        record->ObjName = name;
        registry.Modified = true;
    }
}

void allow(Form &form, std::initializer_list<const char *> settings, const char *value = "1")
{
    for (const char *setting : settings)
        if (auto entry = form.Settings()->Item(automation::Variant(QString::fromLatin1(setting))))
            entry->setValue(automation::Variant(QString::fromLatin1(value)));
}

// The form's quick-help page (its Help sheet): a title and one line a row,
// what Help > Contents shows in run mode.
void writeHelp(Form &form, const QStringList &lines)
{
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(5);
    for (int i = 0; i < lines.size(); ++i)
        grid->setTextSRC(5, i + 1, 1, lines.at(i));
    grid->SetSelection(1, 1, 1, 1);
    grid->setFontBold(true);
    grid->SetColWidthTwips(1, 1, 12000, false);
    grid->setSheet(1);
}

// Aligns a block of cells of the form's sheet horizontally.
void alignCells(sheet::F1Book &grid, int r1, int c1, int r2, int c2, sheet::HAlignCode align)
{
    grid.SetSelection(r1, c1, r2, c2);
    grid.setHAlign(align);
}

void layOutForm(Form &form, const FormPlan &plan, int valueWidth)
{
    nameForm(form, QString::fromLatin1(plan.name), QString::fromLatin1(plan.caption));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, QString::fromLatin1(plan.caption));
    grid->setSheet(3);
    grid->setTextSRC(3, 1, 1, QString::fromLatin1(plan.query));
    grid->setSheet(1);
    int row = 3;
    for (const Column &column : plan.columns) {
        grid->setTextSRC(1, row, 1, QString::fromUtf8(column.caption));
        const QString fieldName = QStringLiteral("fld") + QString::fromLatin1(plan.name) + QString::fromLatin1(column.name);
        const QString range = QStringLiteral("$B$%1").arg(row);
        if (auto field = form.Fields()->Add(fieldName, range, 0, true)) {
            field->DataField = QString::fromLatin1(column.name);
            field->RowsCount = 1;
            field->ColsCount = 1;
        }
        // Figures read to the right, amounts with two decimals.
        if (column.kind != Kind::Text) {
            alignCells(*grid, row, 2, row, 2, sheet::HAlignRight);
            if (column.kind == Kind::Number)
                grid->setNumberFormat(QStringLiteral("0.00"));
        }
        ++row;
    }
    QString query = QString::fromLatin1(plan.query);
    QString extraScript;
    if (QByteArray(plan.name) == "Products") {
        // A placeholder: the list starts at the price typed into the form.
        grid->setTextSRC(1, row + 1, 1, QStringLiteral("From price"));
        const QString range = QStringLiteral("$B$%1").arg(row + 1);
        if (auto field = form.Fields()->Add(QStringLiteral("fldMinPrice"), range, 0, true))
            field->DefaultValue = automation::Variant(QStringLiteral("0"));
        // A check box: discontinued products are left out unless it is ticked.
        const int32_t box = grid->ObjCreate(sheet::ObjCheckBox, 0.05, row + 1.1, 1.0, row + 1.9);
        grid->setObjName(box, QStringLiteral("chkDiscontinued"));
        grid->setObjText(box, QStringLiteral("Show discontinued"));
        query = QStringLiteral("SELECT * FROM Products WHERE UnitPrice >= {fldMinPrice}\" & ProductFilter() & \" "
                               "ORDER BY ProductName");
        extraScript = QStringLiteral(
            "' Runs before the query takes its placeholder: a from-price that is not a\r\n"
            "' number counts as 0 (an empty one would compare as text and list nothing).\r\n"
            "Function ProductFilter()\r\n"
            " Set v = ActiveForm.View\r\n"
            " If Not IsNumeric(v.Fields(\"fldMinPrice\").value) Then v.Fields(\"fldMinPrice\").value = 0\r\n"
            " ProductFilter = \"\"\r\n"
            " If v.Objs.Item(\"chkDiscontinued\").value = 0 Then ProductFilter = \" AND Discontinued = 0\"\r\n"
            "End Function\r\n"
            "' Ticking or clearing the check box lists the products afresh.\r\n"
            "Sub Form_ObjChange(Name, ID, Copy, Field)\r\n"
            " If Name <> \"chkDiscontinued\" Then Exit Sub\r\n"
            " Form_Show\r\n"
            " Sys.Status ActiveForm.View.RecordCount(0) & \" products listed\"\r\n"
            "End Sub\r\n");
    }
    allow(form, {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowRefresh",
                 "AllowModify", "AllowUpdate", "AllowNew", "AllowDelete"});
    // Navigation steps records, not sheet rows.
    allow(form, {"AllowAutoNavigating"}, "0");
    form.Settings()->Update();
    form.Script = formScript(plan, query) + extraScript;
    form.ScriptModified = true;
    grid->SetColWidthTwips(1, 1, 2200, false);
    grid->SetColWidthTwips(2, 2, qMax(3600, valueWidth), false);
    const QString noun = QString::fromLatin1(plan.noun);
    writeHelp(form, {QString::fromLatin1(plan.caption),
                     QStringLiteral("One %1 at a time, from the database's %2 table.").arg(noun, QString::fromLatin1(plan.caption)),
                     QString(),
                     QStringLiteral("Document > Go Top, Go Previous, Go Next, Go Bottom step through the %1s.").arg(noun),
                     QStringLiteral("Document > Find (F7) finds the first %1 whose name begins with what you type.").arg(noun),
                     QStringLiteral("Document > Modify (Ctrl+F2) lets you type over the values; Update (F12) checks and saves them."),
                     QStringLiteral("In Modify, Document > New (F5) gives an empty card; Update (F12) adds it."),
                     QStringLiteral("In Modify, Document > Delete (F6) deletes the %1 shown, after asking; one that orders use stays.").arg(noun),
                     QStringLiteral("Document > Refresh (F11) reads the %1s again and stays on the one shown.").arg(noun),
                     QStringLiteral("In Modify, a move, Find, New or Refresh first asks whether to save what you typed: "
                                    "No drops it, Cancel stays."),
                     QStringLiteral("A value the database would refuse is named before anything is saved, and stays for you to correct."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the form.")});
    form.Fields()->Update();
}

// A push button on the form's first sheet; x and y count columns and rows
// from the sheet's top left corner (0-based, fractions place it in a cell).
void addButton(sheet::F1Book &grid, const QString &name, const QString &caption, double x1, double y1, double x2,
               double y2)
{
    const int32_t button = grid.ObjCreate(sheet::ObjButton, x1, y1, x2, y2);
    grid.setObjName(button, name);
    grid.setObjText(button, caption);
}

// The Orders form: a list of up to 20 orders (number, date, quantity) with a
// "..." button on every record, and beside it the quantities by product and
// month as a cross-tab placed by its two key fields. Above the list, one
// button picks customers on a modal row-pick form and one ticks months in a
// pick list beside it; both narrow the list and the cross-tab, a third shows
// every order again.
void layOutOrders(Form &form, int productWidth)
{
    nameForm(form, QStringLiteral("Orders"), QStringLiteral("Orders"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, QStringLiteral("Orders"));
    // Each list field starts as one cell and grows to its records on every
    // refresh, up to its rows count: the sheet scrolls through all of them.
    const struct {
        const char *name, *caption, *column;
        int col;
    } list[] = {{"fldOrderID", "Order", "OrderID", 1}, {"fldOrderDate", "Date", "OrderDate", 2},
                {"fldQuantity", "Quantity", "Quantity", 3}};
    for (const auto &item : list) {
        grid->setTextSRC(1, 2, item.col, QString::fromLatin1(item.caption));
        auto field = form.Fields()->Add(QString::fromLatin1(item.name), modCommonFunctions::CellRef(3, item.col), 0, true);
        if (!field)
            continue;
        field->DataField = QString::fromLatin1(item.column);
        field->RowsCount = 5000;
    }
    grid->SetRowHeight(1, 1, 420, false);
    addButton(*grid, QStringLiteral("btnCustomer"), QStringLiteral("Customer..."), 1.05, 0.1, 2.95, 0.9);
    addButton(*grid, QStringLiteral("btnMonths"), QStringLiteral("Months..."), 3.05, 0.1, 4.95, 0.9);
    addButton(*grid, QStringLiteral("btnAllOrders"), QStringLiteral("All orders"), 5.05, 0.1, 5.95, 0.9);
    // What the list shows: every order, or the filters in force.
    form.Fields()->Add(QStringLiteral("fldFilter"), QStringLiteral("$G$1"), 0, true);

    grid->setTextSRC(1, 2, 6, QStringLiteral("Product"));
    if (auto products = form.Fields()->Add(QStringLiteral("fldProduct"), QStringLiteral("$F$3"), 0, true)) {
        products->DataField = QStringLiteral("ProductName");
        products->RowsCount = 1000;
    }
    if (auto months = form.Fields()->Add(QStringLiteral("fldMonth"), QStringLiteral("$G$2"), 0, true)) {
        months->DataField = QStringLiteral("Mon");
        months->RowsCount = 1;
        months->ColsCount = 12;
    }
    if (auto quantities = form.Fields()->Add(QStringLiteral("fldByMonth"), QStringLiteral("$G$3"), 0, true)) {
        quantities->DataField = QStringLiteral("Qty");
        quantities->RowsCount = 1000;
        quantities->ColsCount = 12;
        quantities->RelFieldRow = QStringLiteral("fldProduct");
        quantities->RelFieldCol = QStringLiteral("fldMonth");
    }
    grid->SetColWidthTwips(1, 1, 900, false);
    grid->SetColWidthTwips(2, 2, 1500, false);
    grid->SetColWidthTwips(3, 3, 1000, false);
    grid->SetColWidthTwips(6, 6, productWidth, false);
    grid->SetColWidthTwips(7, 18, 700, false);
    // Figures to the right under headings to the right.
    alignCells(*grid, 2, 1, 3, 3, sheet::HAlignRight);
    alignCells(*grid, 2, 7, 3, 7, sheet::HAlignRight);
    allow(form, {"AllowRefresh", "AllowModify", "AllowUpdate", "AllowPopup"});
    form.Settings()->Update();
    writeHelp(form, {QStringLiteral("Orders"),
                     QStringLiteral("Every order (number, date, quantity), and beside them the quantities of each product by month."),
                     QString(),
                     QStringLiteral("\"Customer...\" picks customers on a list: double click one, or mark several with right clicks "
                                    "and press Enter."),
                     QStringLiteral("\"Months...\" ticks months in a list; \"All orders\" shows every order again."),
                     QStringLiteral("In Modify (Ctrl+F2), Document > Popup (F4) tells the order of the row clicked: its customer and product."),
                     QStringLiteral("Document > Modify (Ctrl+F2) lets you type over the quantities; Update (F12) saves them."),
                     QStringLiteral("Order numbers and dates are not changed here: they are locked."),
                     QStringLiteral("Document > Refresh (F11) reads the orders again."),
                     QStringLiteral("In Modify, Refresh and the buttons above the list first ask whether to save the quantities "
                                    "you typed: No drops them, Cancel stays."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the form.")});
    // The filters reach the SQL only as numbers: customer numbers read from
    // the pick form's recordset and months made from the ticked "yyyy-mm"
    // entries, each through CLng.
    form.Script = changesScript(QStringLiteral("Orders")) + quantityScript() + QStringLiteral(
        "'Filters of the list: the customers picked (numbers) and their names, the months ticked (yyyymm numbers)\r\n"
        "'and their entries; Failed collects what Form_Error reports during a save\r\n"
        "Dim Customers, CustomerNames, Months, MonthNames, Failed\r\n"
        "Function OrderFilter(Prefix)\r\n"
        " w = \"\"\r\n"
        " If Customers <> \"\" Then w = w & \" AND \" & Prefix & \"CustomerID IN (\" & Customers & \")\"\r\n"
        " If Months <> \"\" Then w = w & \" AND CAST(strftime('%Y%m', \" & Prefix & \"OrderDate) AS INTEGER) IN (\" & Months & \")\"\r\n"
        " OrderFilter = w\r\n"
        "End Function\r\n"
        "'The month of an order's date as its short name (\"Jan\"), in SQL.\r\n"
        "Function MonthName(Prefix)\r\n"
        " MonthName = \"substr('JanFebMarAprMayJunJulAugSepOctNovDec', 3 * CAST(strftime('%m', \" & Prefix & \"OrderDate) AS INTEGER) - 2, 3)\"\r\n"
        "End Function\r\n"
        "Function FilterText()\r\n"
        " t = \"\"\r\n"
        " If Customers <> \"\" Then t = \"Customers: \" & CustomerNames\r\n"
        " If Months <> \"\" Then\r\n"
        "  If t <> \"\" Then t = t & \"; \"\r\n"
        "  t = t & \"months: \" & MonthNames\r\n"
        " End If\r\n"
        " If t = \"\" Then t = \"All orders\"\r\n"
        " FilterText = t\r\n"
        "End Function\r\n"
        "Sub Form_Show()\r\n"
        " Set v = ActiveForm.View\r\n"
        " Changed = False\r\n"
        " 'A shorter list must not keep the rows of a longer one.\r\n"
        " For Each name In Array(\"fldOrderID\", \"fldOrderDate\", \"fldQuantity\", \"fldProduct\", \"fldMonth\", \"fldByMonth\")\r\n"
        "  v.Fields(name).Clear\r\n"
        " Next\r\n"
        " 'The filter line first: the refreshes after it fit the sheet to the whole of its text.\r\n"
        " v.Fields(\"fldFilter\").value = FilterText()\r\n"
        " f = OrderFilter(\"o.\")\r\n"
        " v.Query \"SELECT OrderID, OrderDate, Quantity FROM Orders WHERE 1 = 1\" & OrderFilter(\"\") & \" ORDER BY OrderID\", 0, 2\r\n"
        " v.Query \"SELECT DISTINCT p.ProductName FROM Orders o JOIN Products p ON p.ProductID = o.ProductID \" & _\r\n"
        "  \"WHERE 1 = 1\" & f & \" ORDER BY p.ProductName\", 1\r\n"
        " v.Query \"SELECT DISTINCT \" & MonthName(\"o.\") & \" AS Mon, strftime('%m', o.OrderDate) AS MonthNo FROM Orders o \" & _\r\n"
        "  \"WHERE 1 = 1\" & f & \" ORDER BY MonthNo\", 2\r\n"
        " v.Query \"SELECT p.ProductName, \" & MonthName(\"o.\") & \" AS Mon, SUM(o.Quantity) AS Qty \" & _\r\n"
        "  \"FROM Orders o JOIN Products p ON p.ProductID = o.ProductID WHERE 1 = 1\" & f & \" GROUP BY p.ProductName, Mon\", 3\r\n"
        " v.Fields(\"fldOrderID\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldOrderDate\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldQuantity\").Refresh \"\", 0, 0\r\n"
        " v.Fields(\"fldProduct\").Refresh \"\", 0, 1\r\n"
        " v.Fields(\"fldMonth\").Refresh \"\", 0, 2\r\n"
        " v.Fields(\"fldByMonth\").Refresh \"\", 0, 3\r\n"
        " 'Numbers, dates and the cross-tab are shown, not typed over: only quantities take typing.\r\n"
        " For Each name In Array(\"fldOrderID\", \"fldOrderDate\", \"fldProduct\", \"fldMonth\", \"fldByMonth\", \"fldFilter\")\r\n"
        "  v.Fields(name).Enabled = False\r\n"
        " Next\r\n"
        " Sys.Status v.RecordCount(0) & \" orders listed\"\r\n"
        " 'The cursor on the list's first quantity, the first cell that takes typing.\r\n"
        " r = 0 : c = 0\r\n"
        " v.Fields(\"fldQuantity\").Activate r, c\r\n"
        "End Sub\r\n"
        "Sub Form_Refresh()\r\n"
        " If Not ChangesSettled() Then Exit Sub\r\n"
        " Form_Show\r\n"
        "End Sub\r\n"
        "'A quantity typed over is checked as the order card checks it; a refused one keeps the cell's former text.\r\n"
        "Function Form_FieldChange(Value, Field)\r\n"
        " If Field <> \"fldQuantity\" Then Exit Function\r\n"
        " If Not IsQuantity(Value) Then\r\n"
        "  MsgBox \"The quantity must be a positive whole number.\", vbExclamation, \"Orders\"\r\n"
        "  Form_FieldChange = True\r\n"
        "  Exit Function\r\n"
        " End If\r\n"
        " Changed = True\r\n"
        "End Function\r\n"
        "Sub Form_Update()\r\n"
        " SaveCard True\r\n"
        "End Sub\r\n"
        "'The quantities written back; one the database refuses is told by its column and stays to be corrected.\r\n"
        "Sub SaveCard(Ask)\r\n"
        " Set v = ActiveForm.View\r\n"
        " If v.EndEdit Then Exit Sub\r\n"
        " Failed = \"\"\r\n"
        " If Not v.Fields(\"fldQuantity\").Update(\"\", 0, 0, \"\") Then\r\n"
        "  If Failed = \"\" Then Failed = vbCrLf & \"A script refused the save.\"\r\n"
        "  MsgBox \"The quantities were not saved:\" & Failed, vbExclamation, \"Orders\"\r\n"
        "  Exit Sub\r\n"
        " End If\r\n"
        " Form_Show\r\n"
        "End Sub\r\n"
        "Function Form_Error(Kind, Number, Description, Source, Field, RS, FormRS)\r\n"
        " If Kind = \"UpdateField\" And Field = \"fldQuantity\" Then Failed = Failed & vbCrLf & \"Quantity: \" & Description\r\n"
        "End Function\r\n"
        "'Customers picked on a modal list: a double click or Enter takes the row, right clicks mark more rows\r\n"
        "'first, Esc leaves; Show gives how many were picked and Param(i) their row numbers.\r\n"
        "Sub PickCustomers()\r\n"
        " ModalForm.ParamClear\r\n"
        " r = ModalForm.Show(\"CustomerPick\", vmModal + vmMenu, 0.1, 0.05, 0.9, 0.95)\r\n"
        " If r = -1000001 Then Exit Sub\r\n"
        " If r >= 1 Then\r\n"
        "  Set rs = App.Forms(\"CustomerPick\").View.RS(0)\r\n"
        "  ids = \"\" : names = \"\"\r\n"
        "  For i = 1 To r\r\n"
        "   n = CLng(ModalForm.Param(i)) - 2\r\n"
        "   If n >= 1 Then\r\n"
        "    rs.MoveFirst\r\n"
        "    If n > 1 Then rs.Move n - 1\r\n"
        "    If Not rs.EOF Then\r\n"
        "     If ids <> \"\" Then ids = ids & \",\" : names = names & \", \"\r\n"
        "     ids = ids & CLng(rs.Fields(\"CustomerID\").Value)\r\n"
        "     names = names & rs.Fields(\"CompanyName\").Value\r\n"
        "    End If\r\n"
        "   End If\r\n"
        "  Next\r\n"
        "  If ids <> \"\" Then Customers = ids : CustomerNames = names\r\n"
        " End If\r\n"
        " 'The list comes back without its records: it is read again either way.\r\n"
        " Form_Show\r\n"
        "End Sub\r\n"
        "'Months ticked in a pick list beside the button; none ticked shows every month.\r\n"
        "Sub PickMonths()\r\n"
        " ActiveForm.View.Query \"SELECT DISTINCT strftime('%Y-%m', OrderDate) AS Period FROM Orders ORDER BY Period\", 4\r\n"
        " PopupMenu.Clear\r\n"
        " PopupMenu.LoadFromRS \"Period\", 4\r\n"
        " For i = 0 To PopupMenu.ItemsCount - 1\r\n"
        "  If InStr(\",\" & Months & \",\", \",\" & Replace(PopupMenu.ItemText(i), \"-\", \"\") & \",\") > 0 Then PopupMenu.ItemSelected(i) = True\r\n"
        " Next\r\n"
        " PopupMenu.Show \"Months\", True\r\n"
        " If Not PopupMenu.Ok Then Exit Sub\r\n"
        " m = \"\" : names = \"\"\r\n"
        " For i = 0 To PopupMenu.ItemsCount - 1\r\n"
        "  t = PopupMenu.ItemText(i)\r\n"
        "  If PopupMenu.ItemSelected(i) And Len(t) = 7 And Mid(t, 5, 1) = \"-\" And IsNumeric(Left(t, 4)) And IsNumeric(Right(t, 2)) Then\r\n"
        "   If m <> \"\" Then m = m & \",\" : names = names & \", \"\r\n"
        "   m = m & (CLng(Left(t, 4)) * 100 + CLng(Right(t, 2))) : names = names & t\r\n"
        "  End If\r\n"
        " Next\r\n"
        " Months = m : MonthNames = names\r\n"
        " Form_Show\r\n"
        "End Sub\r\n"
        "'Popup (F4): the order of the row clicked, told in a message.\r\n"
        "Sub Form_Popup()\r\n"
        " ShowOrder ActiveForm.View.Fields(\"fldOrderID\").GetIndex(Grid.Row, 1)\r\n"
        "End Sub\r\n"
        "'The order of the list's No-th row.\r\n"
        "Sub ShowOrder(No)\r\n"
        " id = ActiveForm.View.Fields(\"fldOrderID\").value(No)\r\n"
        " If Not IsNumeric(id) Or id = \"\" Then Exit Sub\r\n"
        " Set rs = ActiveForm.View.RS(0)\r\n"
        " ActiveForm.View.Query \"SELECT o.OrderID, o.OrderDate, o.Quantity, c.CompanyName, p.ProductName \" & _\r\n"
        "  \"FROM Orders o JOIN Customers c ON c.CustomerID = o.CustomerID JOIN Products p ON p.ProductID = o.ProductID \" & _\r\n"
        "  \"WHERE o.OrderID = \" & CLng(id), 5\r\n"
        " Set o = ActiveForm.View.RS(5)\r\n"
        " If o.EOF Then Exit Sub\r\n"
        " MsgBox \"Order \" & o.Fields(\"OrderID\").Value & \" of \" & o.Fields(\"OrderDate\").Value & vbCrLf & _\r\n"
        "  o.Fields(\"CompanyName\").Value & vbCrLf & o.Fields(\"Quantity\").Value & \" x \" & o.Fields(\"ProductName\").Value, _\r\n"
        "  vbInformation, \"Orders\"\r\n"
        "End Sub\r\n"
        "'Each button reads the list again: changes not saved are asked about first.\r\n"
        "Sub Form_ObjClick(Name, ID, No, Field)\r\n"
        " If Not ChangesSettled() Then Exit Sub\r\n"
        " Select Case Name\r\n"
        "  Case \"btnCustomer\": PickCustomers\r\n"
        "  Case \"btnMonths\": PickMonths\r\n"
        "  Case \"btnAllOrders\": Customers = \"\" : CustomerNames = \"\" : Months = \"\" : MonthNames = \"\" : Form_Show\r\n"

        " End Select\r\n"
        "End Sub\r\n");
    form.ScriptModified = true;
    form.Fields()->Update();
}

// A bound field of one cell or a block of rows.
void addField(Form &form, const QString &name, const QString &range, const QString &dataField, int rows = 1)
{
    if (auto field = form.Fields()->Add(name, range, 0, true)) {
        field->DataField = dataField;
        field->RowsCount = rows;
        field->ColsCount = 1;
    }
}

// One order at a time (master) with its lines below (detail): the lines come
// from a query whose {fldOrderNo} placeholder takes the order number shown.
// In edit mode (Document > Modify) a line's quantity is typed in, checked and
// summed at once; "Choose product..." (or F4) opens the product pick list for
// the line of the active cell, or the first empty one; Update (F12) writes the
// lines to OrderLines in one transaction after asking.
void layOutOrderCard(Form &form)
{
    nameForm(form, QStringLiteral("OrderCard"), QStringLiteral("Order"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, QStringLiteral("Order"));
    const struct {
        const char *caption, *name, *column;
    } header[] = {{"Order no.", "fldOrderNo", "OrderID"}, {"Date", "fldOrderDate", "OrderDate"},
                  {"Customer", "fldCustomer", "CompanyName"}};
    int row = 3;
    for (const auto &item : header) {
        grid->setTextSRC(1, row, 1, QString::fromLatin1(item.caption));
        addField(form, QString::fromLatin1(item.name), QStringLiteral("$B$%1").arg(row), QString::fromLatin1(item.column));
        ++row;
    }
    // Ten line slots; the product and line numbers tell a stored line from a new one.
    const struct {
        const char *caption, *name, *column;
    } lines[] = {{"Product", "fldLineProduct", "ProductName"}, {"Quantity", "fldLineQuantity", "Quantity"},
                 {"Unit price", "fldLinePrice", "UnitPrice"},  {"Amount", "fldLineAmount", "Amount"},
                 {"Product no.", "fldLineProductID", "ProductID"}, {"Line no.", "fldLineID", "LineID"}};
    int col = 1;
    for (const auto &item : lines) {
        grid->setTextSRC(1, 7, col, QString::fromLatin1(item.caption));
        addField(form, QString::fromLatin1(item.name),
                 modCommonFunctions::CellRef(8, col) + QLatin1Char(':') + modCommonFunctions::CellRef(17, col),
                 QString::fromLatin1(item.column), 10);
        ++col;
    }
    // The total under the amounts, clear of the customer's name.
    grid->setTextSRC(1, 18, 1, QStringLiteral("Total"));
    form.Fields()->Add(QStringLiteral("fldTotal"), QStringLiteral("$D$18"), 0, true);
    // Enter walks down the quantities; the form's script locks every other
    // field, so only the quantities take typing.
    if (auto quantity = form.Fields()->Item(automation::Variant(QStringLiteral("fldLineQuantity"))))
        quantity->TabStop = true;
    grid->setTextSRC(1, 20, 1, QStringLiteral("Document > Modify (Ctrl+F2); Insert Row (F9) adds a line, Delete Row (F8) "
                                              "removes the line clicked; Update (F12) saves."));
    const int32_t button = grid->ObjCreate(sheet::ObjButton, 6.1, 7.05, 6.95, 7.95);
    grid->setObjName(button, QStringLiteral("btnPickProduct"));
    grid->setObjText(button, QStringLiteral("Choose product..."));
    allow(form, {"AllowGoTop", "AllowGoPrevious", "AllowGoNext", "AllowGoBottom", "AllowFind", "AllowRefresh",
                 "AllowModify", "AllowUpdate", "AllowPopup", "AllowInsertRow", "AllowDeleteRow"});
    allow(form, {"AllowAutoNavigating"}, "0");
    form.Settings()->Update();
    form.Script =
        QStringLiteral(
            "Const LineSlots = 10\r\n"
            "'The stored lines taken off the card (their numbers joined by \",\"), deleted by the next Update.\r\n"
            "Dim Removed\r\n"
            "Sub ShowRecord()\r\n"
            " Set v = ActiveForm.View\r\n"
            " Set rs = v.RS(0)\r\n"
            " If rs.EOF Or rs.BOF Then Exit Sub\r\n"
            " Removed = \"\"\r\n"
            " Changed = False\r\n"
            " v.Fields(\"fldOrderNo\").Refresh \"\", 0, 0, \"\", vmRefreshValues\r\n"
            " v.Fields(\"fldOrderDate\").Refresh \"\", 0, 0, \"\", vmRefreshValues\r\n"
            " v.Fields(\"fldCustomer\").Refresh \"\", 0, 0, \"\", vmRefreshValues\r\n"
            " v.Query \"SELECT l.LineID, l.ProductID, p.ProductName, l.Quantity, l.UnitPrice, \" & _\r\n"
            "  \"l.Quantity * l.UnitPrice AS Amount FROM OrderLines l JOIN Products p ON p.ProductID = l.ProductID \" & _\r\n"
            "  \"WHERE l.OrderID = {fldOrderNo} ORDER BY l.LineID\", 1, 2\r\n"
            " ShowLines \"fldLineProduct\"\r\n"
            " ShowLines \"fldLineQuantity\"\r\n"
            " ShowLines \"fldLinePrice\"\r\n"
            " ShowLines \"fldLineAmount\"\r\n"
            " ShowLines \"fldLineProductID\"\r\n"
            " ShowLines \"fldLineID\"\r\n"
            " ShowTotal 0, \"\"\r\n"
            "End Sub\r\n"
            "' The design's locks do not come through the build: the form sets its own.\r\n"
            "Sub Form_Build()\r\n"
            " Set v = ActiveForm.View\r\n"
            " v.Fields(\"fldOrderNo\").Enabled = False\r\n"
            " v.Fields(\"fldOrderDate\").Enabled = False\r\n"
            " v.Fields(\"fldCustomer\").Enabled = False\r\n"
            " v.Fields(\"fldTotal\").Enabled = False\r\n"
            "End Sub\r\n"
            "' The field takes all its slots again and is emptied before the lines fill it,\r\n"
            "' so an order with fewer lines leaves no old ones behind and has room for new ones.\r\n"
            "Sub ShowLines(Name)\r\n"
            " Set f = ActiveForm.View.Fields(Name)\r\n"
            " c = \"$\" & Chr(64 + f.StartCol) & \"$\"\r\n"
            " f.Range = c & f.StartRow & \":\" & c & (f.StartRow + f.MaxRowsCount - 1)\r\n"
            " f.Enabled = Name = \"fldLineQuantity\"\r\n"
            " f.Clear\r\n"
            " f.Refresh \"\", 0, 1, \"\", vmRefreshValues\r\n"
            "End Sub\r\n") +
        quantityScript() +
        QStringLiteral(
            "' The amounts and the total from the cells; line Typed counts with\r\n"
            "' Quantity, the text being typed that the cell does not hold yet.\r\n"
            "Sub ShowTotal(Typed, Quantity)\r\n"
            " Set v = ActiveForm.View\r\n"
            " total = 0\r\n"
            " For i = 1 To LineSlots\r\n"
            "  q = v.Fields(\"fldLineQuantity\").value(i)\r\n"
            "  If i = Typed Then q = Quantity\r\n"
            "  p = v.Fields(\"fldLinePrice\").value(i)\r\n"
            "  If IsQuantity(q) And IsNumeric(p) Then\r\n"
            "   amount = Round(CDbl(q) * CDbl(p), 2)\r\n"
            "   v.Fields(\"fldLineAmount\").value(i) = FormatNumber(amount, 2, -1, 0, 0)\r\n"
            "   total = total + amount\r\n"
            "  End If\r\n"
            " Next\r\n"
            " v.Fields(\"fldTotal\").value = FormatNumber(total, 2, -1, 0, 0)\r\n"
            "End Sub\r\n"
            "' A quantity must be a positive whole number; a refused one keeps the cell's former text.\r\n"
            "Function Form_FieldChange(Value, Field)\r\n"
            " If Field <> \"fldLineQuantity\" Then Exit Function\r\n"
            " If Trim(Value) <> \"\" And Not IsQuantity(Value) Then\r\n"
            "  MsgBox \"The quantity must be a positive whole number.\", vbExclamation, \"Order\"\r\n"
            "  Form_FieldChange = True\r\n"
            "  Exit Function\r\n"
            " End If\r\n"
            " ShowTotal ActiveForm.View.Fields(\"fldLineQuantity\").GetIndex(Grid.Row, 2), Value\r\n"
            " Changed = True\r\n"
            "End Function\r\n"
            "' The line of the active cell, or else the first line without a product; 0 when none.\r\n"
            "Function ChosenLine()\r\n"
            " Set v = ActiveForm.View\r\n"
            " ChosenLine = v.Fields(\"fldLineQuantity\").GetIndex(Grid.Row, 2)\r\n"
            " If ChosenLine > 0 Then Exit Function\r\n"
            " For i = 1 To LineSlots\r\n"
            "  If Trim(v.Fields(\"fldLineProductID\").value(i)) = \"\" Then\r\n"
            "   ChosenLine = i\r\n"
            "   Exit Function\r\n"
            "  End If\r\n"
            " Next\r\n"
            "End Function\r\n"
            "' The pick list of products, shown modally; a double click or Enter picks a row, Esc cancels.\r\n"
            "Sub PickProduct()\r\n"
            " If Not ActiveForm.EditEnabled Then\r\n"
            "  MsgBox \"Choose Document > Modify to change the order's lines.\", vbInformation, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " PickProductFor ChosenLine()\r\n"
            "End Sub\r\n"
            "Sub PickProductFor(n)\r\n"
            " Set v = ActiveForm.View\r\n"
            " If n = 0 Then\r\n"
            "  MsgBox \"Every line of this order is taken.\", vbExclamation, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " ' Over the middle of the order card, which stays in sight around it.\r\n"
            " If ModalForm.Show(\"ProductPick\", vmModal + vmMenu, 0.1, 0.08, 0.9, 0.92) < 1 Then Exit Sub\r\n"
            " Set pick = Forms.Item(\"ProductPick\").View\r\n"
            " k = ModalForm.Param(1) - 2\r\n"
            " id = Trim(pick.Fields(\"fldPickID\").value(k))\r\n"
            " If k < 1 Or id = \"\" Then Exit Sub\r\n"
            " v.Fields(\"fldLineProductID\").value(n) = id\r\n"
            " v.Fields(\"fldLineProduct\").value(n) = pick.Fields(\"fldPickName\").value(k)\r\n"
            " v.Fields(\"fldLinePrice\").value(n) = pick.Fields(\"fldPickPrice\").value(k)\r\n"
            " If Not IsQuantity(v.Fields(\"fldLineQuantity\").value(n)) Then v.Fields(\"fldLineQuantity\").value(n) = 1\r\n"
            " ShowTotal 0, \"\"\r\n"
            " Changed = True\r\n"
            "End Sub\r\n"
            "Sub Form_ObjClick(Name, ID, Copy, Field)\r\n"
            " If Name = \"btnPickProduct\" Then PickProduct\r\n"
            "End Sub\r\n"
            "Sub Form_Popup()\r\n"
            " PickProduct\r\n"
            "End Sub\r\n"
            "' Insert Row: a new line in the first free slot, its product chosen from the pick list.\r\n"
            "Sub Form_InsertRow()\r\n"
            " Set v = ActiveForm.View\r\n"
            " n = 0\r\n"
            " For i = LineSlots To 1 Step -1\r\n"
            "  If Trim(v.Fields(\"fldLineProductID\").value(i)) = \"\" Then n = i\r\n"
            " Next\r\n"
            " PickProductFor n\r\n"
            "End Sub\r\n"
            "' Delete Row: the line clicked leaves the card, the lines below move up; Update (F12)\r\n"
            "' deletes it from the order.\r\n"
            "Sub Form_DeleteRow()\r\n"
            " Set v = ActiveForm.View\r\n"
            " If Not ActiveForm.EditEnabled Then\r\n"
            "  MsgBox \"Choose Document > Modify to change the order's lines.\", vbInformation, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " n = v.Fields(\"fldLineQuantity\").GetIndex(Grid.Row, 2)\r\n"
            " If n > 0 Then\r\n"
            "  If Trim(v.Fields(\"fldLineProductID\").value(n)) = \"\" Then n = 0\r\n"
            " End If\r\n"
            " If n = 0 Then\r\n"
            "  MsgBox \"Click a line of the order first.\", vbInformation, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " line = Trim(v.Fields(\"fldLineID\").value(n))\r\n"
            " If line <> \"\" Then Removed = Removed & \",\" & CLng(line)\r\n"
            " For Each name In Array(\"fldLineProduct\", \"fldLineQuantity\", \"fldLinePrice\", \"fldLineAmount\", \"fldLineProductID\", \"fldLineID\")\r\n"
            "  Set f = v.Fields(name)\r\n"
            "  For i = n To LineSlots - 1\r\n"
            "   f.value(i) = f.value(i + 1)\r\n"
            "  Next\r\n"
            "  f.value(LineSlots) = \"\"\r\n"
            " Next\r\n"
            " ShowTotal 0, \"\"\r\n"
            " Changed = True\r\n"
            " Sys.Status \"Line removed: Update (F12) saves the order\"\r\n"
            "End Sub\r\n"
            "Sub Form_Update()\r\n"
            " SaveCard True\r\n"
            "End Sub\r\n"
            "' Every line is checked before anything is written, and the saving asked about when Ask;\r\n"
            "' the writes are one transaction.\r\n"
            "Sub SaveCard(Ask)\r\n"
            " Set v = ActiveForm.View\r\n"
            " If v.EndEdit Then Exit Sub\r\n"
            " count = 0\r\n"
            " For i = 1 To LineSlots\r\n"
            "  q = Trim(v.Fields(\"fldLineQuantity\").value(i))\r\n"
            "  If Trim(v.Fields(\"fldLineProductID\").value(i)) = \"\" Then\r\n"
            "   If q <> \"\" Then\r\n"
            "    MsgBox \"Line \" & i & \" has no product: choose one first.\", vbExclamation, \"Order\"\r\n"
            "    Exit Sub\r\n"
            "   End If\r\n"
            "  ElseIf Not IsQuantity(q) Then\r\n"
            "   MsgBox \"The quantity of line \" & i & \" must be a positive whole number.\", vbExclamation, \"Order\"\r\n"
            "   Exit Sub\r\n"
            "  Else\r\n"
            "   count = count + 1\r\n"
            "  End If\r\n"
            " Next\r\n"
            " order = v.Fields(\"fldOrderNo\").value\r\n"
            " If count = 0 Then\r\n"
            "  MsgBox \"An order keeps at least one line.\", vbExclamation, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " If Ask Then\r\n"
            "  If MsgBox(\"Save the \" & count & \" lines of order \" & order & \"?\", vbYesNo + vbQuestion, \"Order\") <> vbYes Then Exit Sub\r\n"
            " End If\r\n"
            " v.Query \"SELECT LineID, OrderID, ProductID, Quantity, UnitPrice FROM OrderLines WHERE OrderID = {fldOrderNo}\", 3, 2\r\n"
            " Set rs = v.RS(3)\r\n"
            " WS.BeginTrans\r\n"
            " On Error Resume Next\r\n"
            " For Each line In Split(Mid(Removed, 2), \",\")\r\n"
            "  If Err.Number = 0 Then\r\n"
            "   rs.FindFirst \"LineID = \" & CLng(line)\r\n"
            "   If Not rs.NoMatch Then rs.Delete\r\n"
            "  End If\r\n"
            " Next\r\n"
            " For i = 1 To LineSlots\r\n"
            "  id = Trim(v.Fields(\"fldLineProductID\").value(i))\r\n"
            "  If id <> \"\" And Err.Number = 0 Then\r\n"
            "   line = Trim(v.Fields(\"fldLineID\").value(i))\r\n"
            "   If line = \"\" Then\r\n"
            "    rs.AddNew\r\n"
            "    rs.Fields(\"OrderID\").Value = CLng(order)\r\n"
            "   Else\r\n"
            "    rs.FindFirst \"LineID = \" & CLng(line)\r\n"
            "    rs.Edit\r\n"
            "   End If\r\n"
            "   rs.Fields(\"ProductID\").Value = CLng(id)\r\n"
            "   rs.Fields(\"Quantity\").Value = CLng(Trim(v.Fields(\"fldLineQuantity\").value(i)))\r\n"
            "   rs.Fields(\"UnitPrice\").Value = CDbl(v.Fields(\"fldLinePrice\").value(i))\r\n"
            "   rs.Update\r\n"
            "  End If\r\n"
            " Next\r\n"
            " If Err.Number <> 0 Then\r\n"
            "  problem = Err.Description\r\n"
            "  On Error GoTo 0\r\n"
            "  WS.Rollback\r\n"
            "  MsgBox \"The lines of order \" & order & \" were not saved: \" & problem, vbCritical, \"Order\"\r\n"
            "  Exit Sub\r\n"
            " End If\r\n"
            " On Error GoTo 0\r\n"
            " WS.CommitTrans\r\n"
            " MsgBox \"The lines of order \" & order & \" were saved.\", vbInformation, \"Order\"\r\n"
            " ShowRecord\r\n"
            "End Sub\r\n") +
        recordScript(QStringLiteral("SELECT o.OrderID, o.OrderDate, c.CompanyName FROM Orders o "
                                    "JOIN Customers c ON c.CustomerID = o.CustomerID ORDER BY o.OrderID"),
                     "OrderID", QStringLiteral("Order")) +
        QStringLiteral("' Find: the order of the number asked for, checked as digits before it is converted.\r\n"
                       "Sub Form_Find()\r\n"
                       " If Not ChangesSettled() Then Exit Sub\r\n"
                       " t = Trim(InputBox(\"Order number:\", \"Find\"))\r\n"
                       " If t = \"\" Then Exit Sub\r\n"
                       " For i = 1 To Len(t)\r\n"
                       "  If InStr(\"0123456789\", Mid(t, i, 1)) = 0 Then\r\n"
                       "   MsgBox \"An order number is a whole number.\", vbExclamation, \"Find\"\r\n"
                       "   Exit Sub\r\n"
                       "  End If\r\n"
                       " Next\r\n"
                       " If Len(t) > 9 Then\r\n"
                       "  MsgBox \"There is no order \" & t & \".\", vbInformation, \"Find\"\r\n"
                       "  Exit Sub\r\n"
                       " End If\r\n"
                       " k = CLng(t)\r\n"
                       " If ActiveForm.View.Find(k, \"OrderID\") Then\r\n"
                       "  ShowRecord\r\n"
                       " Else\r\n"
                       "  MsgBox \"There is no order \" & k & \".\", vbInformation, \"Find\"\r\n"
                       " End If\r\n"
                       "End Sub\r\n");
    form.ScriptModified = true;
    // The lines' numbers and their headings to the right, as figures read;
    // prices and amounts with two decimals.
    alignCells(*grid, 7, 2, 18, 6, sheet::HAlignRight);
    // The order's number, date and customer read as one column, from the left.
    alignCells(*grid, 3, 2, 5, 2, sheet::HAlignLeft);
    grid->SetSelection(8, 3, 18, 4);
    grid->setNumberFormat(QStringLiteral("0.00"));
    writeHelp(form, {QStringLiteral("Order"),
                     QStringLiteral("One order at a time: its number, date and customer, its lines and their total."),
                     QString(),
                     QStringLiteral("Document > Go Top, Go Previous, Go Next, Go Bottom step through the orders."),
                     QStringLiteral("Document > Find (F7) shows the order of the number you type."),
                     QStringLiteral("Document > Modify (Ctrl+F2) lets you change the lines; type a quantity over the old one."),
                     QStringLiteral("In Modify, Document > Insert Row (F9) adds a line and opens the product list: double click a product."),
                     QStringLiteral("\"Choose product...\" or Document > Popup (F4) sets the product of the line clicked."),
                     QStringLiteral("Document > Delete Row (F8) takes the line clicked off the order."),
                     QStringLiteral("Document > Update (F12) checks every line and saves the order's lines in one go."),
                     QStringLiteral("Document > Refresh (F11) reads the order again."),
                     QStringLiteral("In Modify, a move, Find or Refresh first asks whether to save the lines you changed: "
                                    "No drops the changes, Cancel stays."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the form.")});
    grid->SetColWidthTwips(1, 1, 3200, false);
    grid->SetColWidthTwips(2, 6, 1500, false);
    grid->SetColWidthTwips(7, 7, 2200, false);
    form.Fields()->Update();
}

// A list shown modally to pick rows from: a hint in row 1, the captions in
// row 2 and one field per column from row 3 on, which Form_Show fills from the
// query; the caller reads the picked rows back by their position in the list.
struct PickColumn {
    const char *name, *caption, *column;
    int width;
};

void layOutPickList(Form &form, const QString &name, const QString &caption, const QString &hint,
                    const QString &query, std::initializer_list<PickColumn> columns, int rows)
{
    nameForm(form, name, caption);
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    grid->setTextSRC(1, 1, 1, hint);
    QString show = QStringLiteral("Sub Form_Show()\r\n Set v = ActiveForm.View\r\n"
                                  " If Not v.Query(\"%1\", 0, 2) Then Exit Sub\r\n")
                       .arg(query);
    int col = 1;
    for (const PickColumn &item : columns) {
        grid->setTextSRC(1, 2, col, QString::fromLatin1(item.caption));
        addField(form, QString::fromLatin1(item.name),
                 modCommonFunctions::CellRef(3, col) + QLatin1Char(':') + modCommonFunctions::CellRef(2 + rows, col),
                 QString::fromLatin1(item.column), rows);
        grid->SetColWidthTwips(col, col, item.width, false);
        show += QStringLiteral(" v.Fields(\"%1\").Refresh \"\", 0, 0\r\n").arg(QString::fromLatin1(item.name));
        ++col;
    }
    form.Script = show + QStringLiteral("End Sub\r\n");
    form.ScriptModified = true;
}

// The modal pick list of the products still sold: a double click or Enter on
// a row picks it, Esc cancels. The order card reads the picked row back.
void layOutProductPick(Form &form)
{
    layOutPickList(form, QStringLiteral("ProductPick"), QStringLiteral("Choose a product"),
                   QStringLiteral("Double click a product, or select it and press Enter; Esc cancels."),
                   QStringLiteral("SELECT ProductID, ProductName, UnitPrice FROM Products WHERE Discontinued = 0 "
                                  "ORDER BY ProductName"),
                   {{"fldPickName", "Product", "ProductName", 3600},
                    {"fldPickPrice", "Unit price", "UnitPrice", 1500},
                    {"fldPickID", "Product no.", "ProductID", 1500}},
                   300);
    // Prices with two decimals, to the right, as on the order card.
    alignCells(*form.Grid(), 2, 2, 3, 2, sheet::HAlignRight);
    form.Grid()->setNumberFormat(QStringLiteral("0.00"));
    allow(form, {"AllowFind"});
    form.Settings()->Update();
    form.Script += QStringLiteral("Sub Form_Find()\r\n ActiveForm.View.FindDlg\r\nEnd Sub\r\n");
    writeHelp(form, {QStringLiteral("Choose a product"),
                     QStringLiteral("The products still sold, by name, over the order card."),
                     QString(),
                     QStringLiteral("Double click a product, or select it and press Enter; Esc leaves without choosing."),
                     QStringLiteral("Document > Find (F7) searches the list for a text.")});
    form.Fields()->Update();
}

// A bar chart of the sales by month, drawn from a query into the chart's data sheet.
void layOutSalesChart(Form &form)
{
    nameForm(form, QStringLiteral("SalesChart"), QStringLiteral("Sales by month"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    const int32_t chart = grid->ObjCreate(sheet::ObjChart, 0.05, 0.2, 10.0, 26.0);
    grid->setObjName(chart, QStringLiteral("chtSales"));
    sheet::SheetObject *object = grid->book().current().object(chart);
    if (object) {
        object->chartOptions.insert(QStringLiteral("type"), QStringLiteral("bar"));
        object->chartOptions.insert(QStringLiteral("title"), QStringLiteral("Sales by month"));
    }
    // Ten default columns are a little wider than a portrait page: printed,
    // the chart is scaled to one page instead of losing its right edge to a
    // second, empty one.
    grid->SetPrintScale(100, true, 1, 1);
    allow(form, {"AllowRefresh"});
    form.Settings()->Update();
    writeHelp(form, {QStringLiteral("Sales by month"),
                     QStringLiteral("A bar for each month: the amounts of all order lines of the orders of that month."),
                     QString(),
                     QStringLiteral("Document > Refresh (F11) draws it again from the database."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the chart.")});
    form.Script = QStringLiteral(
        "Sub Form_Show()\r\n"
        " Chart.Load \"SELECT substr('JanFebMarAprMayJunJulAugSepOctNovDec', \" & _\r\n"
        "  \"3 * CAST(strftime('%m', o.OrderDate) AS INTEGER) - 2, 3) AS Month, \" & _\r\n"
        "  \"ROUND(SUM(l.Quantity * l.UnitPrice), 2) AS Sales FROM Orders o \" & _\r\n"
        "  \"JOIN OrderLines l ON l.OrderID = o.OrderID \" & _\r\n"
        "  \"GROUP BY strftime('%m', o.OrderDate) ORDER BY strftime('%m', o.OrderDate)\", 0\r\n"
        "End Sub\r\n"
        "Sub Form_Refresh()\r\n Form_Show\r\nEnd Sub\r\n");
    form.ScriptModified = true;
    form.Fields()->Update();
}

// A banded report: the amounts ordered by every customer, grouped by
// country with a total per country and a grand total.
void layOutSalesReport(Form &form, int customerWidth)
{
    nameForm(form, QStringLiteral("SalesReport"), QStringLiteral("Sales by country"));
    sheet::F1Book *grid = form.Grid();
    grid->setSheet(1);
    const char *headings[] = {"Header", "Header", "Group1=fldCountry", "Detail", "Group1", "Summary"};
    for (int row = 1; row <= 6; ++row)
        grid->setRowText(row, QString::fromLatin1(headings[row - 1]));
    grid->setTextSRC(1, 1, 1, QStringLiteral("Sales by country"));
    grid->setTextSRC(1, 2, 1, QStringLiteral("Country"));
    grid->setTextSRC(1, 2, 2, QStringLiteral("Customer"));
    grid->setTextSRC(1, 2, 3, QStringLiteral("Amount"));
    addField(form, QStringLiteral("fldCountry"), QStringLiteral("$A$3"), QStringLiteral("Country"));
    addField(form, QStringLiteral("fldCompany"), QStringLiteral("$B$4"), QStringLiteral("CompanyName"));
    addField(form, QStringLiteral("fldAmount"), QStringLiteral("$C$4"), QStringLiteral("Amount"));
    addField(form, QStringLiteral("fldCountryName"), QStringLiteral("$A$5"), QStringLiteral("Country"));
    grid->setTextSRC(1, 5, 2, QStringLiteral("Country total"));
    addField(form, QStringLiteral("fldCountryTotal?SUM"), QStringLiteral("$C$5"), QStringLiteral("Amount"));
    grid->setTextSRC(1, 6, 1, QStringLiteral("Grand total"));
    addField(form, QStringLiteral("fldCustomers?CNT"), QStringLiteral("$B$6"), QStringLiteral("CompanyName"));
    addField(form, QStringLiteral("fldGrandTotal?SUM"), QStringLiteral("$C$6"), QStringLiteral("Amount"));
    allow(form, {"AllowRefresh", "AllowPrint"});
    form.Settings()->Update();
    form.Script = QStringLiteral(
        "Sub Form_Show()\r\n"
        " ActiveForm.View.Report.Create \"SELECT c.Country, c.CompanyName, ROUND(SUM(l.Quantity * l.UnitPrice), 2) AS Amount \" & _\r\n"
        "  \"FROM Customers c JOIN Orders o ON o.CustomerID = c.CustomerID \" & _\r\n"
        "  \"JOIN OrderLines l ON l.OrderID = o.OrderID GROUP BY c.Country, c.CompanyName \" & _\r\n"
        "  \"ORDER BY c.Country, c.CompanyName\"\r\n"
        "End Sub\r\n"
        "Sub Form_Refresh()\r\n Form_Show\r\nEnd Sub\r\n");
    form.ScriptModified = true;
    // Amounts are numbers: right-aligned with two decimals and thousands
    // grouped, the grand total as wide as it needs.
    grid->SetSelection(2, 3, 6, 3);
    grid->setHAlign(sheet::HAlignRight);
    grid->SetSelection(4, 3, 6, 3);
    grid->setNumberFormat(QStringLiteral("#,##0.00"));
    grid->SetColWidthTwips(1, 1, 1800, false);
    grid->SetColWidthTwips(2, 2, qMax(3600, customerWidth), false);
    grid->SetColWidthTwips(3, 3, 1800, false);
    writeHelp(form, {QStringLiteral("Sales by country"),
                     QStringLiteral("What every customer ordered, grouped by country, with a total per country and a grand total."),
                     QString(),
                     QStringLiteral("Document > Refresh (F11) writes the report again from the database."),
                     QStringLiteral("File > Print (F3) prints it, Print Preview (Ctrl+F3) shows the pages first."),
                     QStringLiteral("\"Export to Excel\" in the menu tree writes it to an .xlsx file beside the project."),
                     QStringLiteral("Help > Contents (F1) shows this page and takes you back to the form.")});
    form.Fields()->Update();
}

// The customers as a list to pick from: shown modally by the Orders form,
// whose script reads the picked rows' customers from this form's recordset,
// so the list's rows must follow its records from row 3 on.
void layOutCustomerPick(Form &form)
{
    layOutPickList(form, QStringLiteral("CustomerPick"), QStringLiteral("Pick a customer"),
                   QStringLiteral("Double-click a customer, or mark several with right clicks and press Enter"),
                   QStringLiteral("SELECT CustomerID, CompanyName, City, Country FROM Customers "
                                  "ORDER BY CompanyName, CustomerID"),
                   {{"fldPickID", "No.", "CustomerID", 700},
                    {"fldPickCompany", "Company", "CompanyName", 3600},
                    {"fldPickCity", "City", "City", 1800},
                    {"fldPickCountry", "Country", "Country", 1600}},
                   500);
    form.Settings()->Update();
    writeHelp(form, {QStringLiteral("Pick a customer"),
                     QStringLiteral("Every customer, by name, over the Orders form."),
                     QString(),
                     QStringLiteral("Double click a customer, or mark several with right clicks and press Enter; Esc leaves.")});
    form.Fields()->Update();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wiring::install();
    static const char usage[] = "usage: velmo-make-demo <folder> | --version | --place-window | --help\n";
    if (argc >= 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    // An option it does not know is never taken for a folder's name.
    const bool knownOption = argc >= 2 && (qstrcmp(argv[1], "--version") == 0 || qstrcmp(argv[1], "--place-window") == 0);
    if (argc < 2 || (argv[1][0] == '-' && !knownOption) || argc > 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (qstrcmp(argv[1], "--version") == 0) {
        std::printf("%d\n", DemoVersion);
        return 0;
    }
    if (qstrcmp(argv[1], "--place-window") == 0) {
        placeWindowOnce();
        return 0;
    }
    RefusingResponder responder;
    ui::PromptService::setResponder(&responder);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    const QString script = QStringLiteral(VELMO_DEMO_SOURCE_DIR "/demo.sql");
    if (!createDatabase(folder + QStringLiteral("/demo.db"), script)) {
        std::fprintf(stderr, "velmo-make-demo: the demo database could not be made\n");
        return 1;
    }

    const QList<FormPlan> plans = {
        {"Customers", "Customers", "customer", "CustomerID", "SELECT * FROM Customers ORDER BY CompanyName",
         {{"CompanyName", "Company", Kind::Text, 60, true},
          {"ContactName", "Contact", Kind::Text, 40},
          {"City", "City", Kind::Text, 30},
          {"Country", "Country", Kind::Text, 30},
          {"Phone", "Phone", Kind::Text, 24}},
         "SELECT COUNT(*) AS Uses FROM Orders WHERE CustomerID = ", "",
         // An empty company name is refused: the cell keeps its former text.
         " If Field = \"fldCustomersCompanyName\" And Trim(Value) = \"\" Then\n"
         "  Sys.Status \"A customer needs a company name\"\n"
         "  Form_FieldChange = True\n"
         "  Exit Function\n"
         " End If\n"},
        {"Products", "Products", "product", "ProductID", "SELECT * FROM Products ORDER BY ProductName",
         {{"ProductName", "Product", Kind::Text, 60, true},
          {"UnitPrice", "Unit price", Kind::Number, 0, true},
          {"UnitsInStock", "Units in stock", Kind::Whole, 0, true}},
         // Orders, each once, whether the product is the order's own or on one of its lines.
         "SELECT COUNT(DISTINCT OrderID) AS Uses FROM (SELECT OrderID, ProductID FROM Orders "
         "UNION ALL SELECT OrderID, ProductID FROM OrderLines) WHERE ProductID = ",
         " rs.Fields(\"Discontinued\").Value = 0\n"},
    };
    // Name columns are as wide as the longest name the database holds.
    const QString database = folder + QStringLiteral("/demo.db");
    const int valueWidth = textWidth(longestText(database, QStringLiteral("SELECT MAX(LENGTH(CompanyName)) FROM Customers")));
    const int productWidth = textWidth(longestText(database, QStringLiteral("SELECT MAX(LENGTH(ProductName)) FROM Products")));

    CurrentFolder::set(folder);
    clsApp &velmo = Globals::App();
    velmo.Create();
    setSetting(QStringLiteral("Name"), QStringLiteral("Demo"));
    setSetting(QStringLiteral("Caption"), QStringLiteral("Velmora Demo"));
    setSetting(QStringLiteral("Company"), QStringLiteral("Velmora"));
    setSetting(QStringLiteral("DBname"), QStringLiteral("demo.db"));
    setSetting(QStringLiteral("StartForm"), QStringLiteral("Customers"));

    auto forms = velmo.Forms();
    // Every form first, then their names: a new form's default name must not
    // meet a renamed one.
    while (forms->Count() < plans.size() + 6)
        forms->Create();
    for (int i = 0; i < plans.size(); ++i) {
        auto form = forms->Item(automation::Variant(qint32(i + 1)));
        if (!form) {
            std::fprintf(stderr, "velmo-make-demo: form %d missing\n", i + 1);
            return 1;
        }
        layOutForm(*form, plans[i], valueWidth);
    }
    if (auto orders = forms->Item(automation::Variant(qint32(plans.size() + 1))))
        layOutOrders(*orders, productWidth);
    if (auto card = forms->Item(automation::Variant(qint32(plans.size() + 2))))
        layOutOrderCard(*card);
    if (auto report = forms->Item(automation::Variant(qint32(plans.size() + 3))))
        layOutSalesReport(*report, valueWidth);
    if (auto pick = forms->Item(automation::Variant(qint32(plans.size() + 4))))
        layOutProductPick(*pick);
    if (auto chart = forms->Item(automation::Variant(qint32(plans.size() + 5))))
        layOutSalesChart(*chart);
    if (auto customerPick = forms->Item(automation::Variant(qint32(plans.size() + 6))))
        layOutCustomerPick(*customerPick);

    // One form script and one module, so the code view and the debugger have something to walk.
    if (auto customers = forms->Item(automation::Variant(QStringLiteral("Customers")))) {
        // Its record stepping stays; the load calls into the module.
        customers->Script = QStringLiteral(
                                "'Customers form\r\n"
                                "Function Form_Load()\r\n"
                                "\tSys.Status Greeting(\"customers\")\r\n"
                                "\tForm_Load = False\r\n"
                                "End Function\r\n") +
                            customers->Script;
        // A link cell: a click on it in run mode opens the page.
        customers->Grid()->setTextSRC(1, 9, 1, QStringLiteral("URL:https://www.example.org/"));
        customers->ScriptModified = true;
    }
    auto modules = velmo.Modules();
    if (modules->Create()) {
        if (auto global = modules->Item(automation::Variant(modules->CurId))) {
            global->setName(QStringLiteral("Global"));
            global->setFile(QStringLiteral("Global.vmm"));
            global->Script = QStringLiteral(
                "'The application's own events and helpers shared by its forms\r\n"
                "Function Greeting(What)\r\n"
                "\tGreeting = \"Velmora Demo: \" & What\r\n"
                "End Function\r\n"
                "\r\n"
                "Sub App_Load()\r\n"
                "\tSys.Status Greeting(\"welcome\")\r\n"
                "End Sub\r\n"
                "\r\n"
                "' A label without a form runs its command here; True keeps a\r\n"
                "' label's form from being shown.\r\n"
                "Function App_MenuClick(ID, Name, FormName)\r\n"
                "\tIf ID = \"Export\" Then\r\n"
                "\t\t'A chart is drawn, not held in cells: there is nothing to export.\r\n"
                "\t\tIf ActiveForm.Name = \"SalesChart\" Then\r\n"
                "\t\t\tMsgBox \"A chart has no cells to export. Export a list or the report \"\"Sales by country\"\" instead.\", vbInformation, \"Export\"\r\n"
                "\t\t\tApp_MenuClick = True\r\n"
                "\t\t\tExit Function\r\n"
                "\t\tEnd If\r\n"
                "\t\tfile = App.Path & ActiveForm.Name & \".xlsx\"\r\n"
                "\t\tActiveForm.View.ExportToExcel file, True, False\r\n"
                "\t\tMsgBox \"Exported to \" & file, vbInformation, \"Export\"\r\n"
                "\t\tApp_MenuClick = True\r\n"
                "\tEnd If\r\n"
                "End Function\r\n");
            global->ScriptModified = true;
        }
    }

    QString path = folder + QStringLiteral("/Demo.vmp");
    QFile::remove(path);
    qint16 type = 12;
    if (!velmo.SaveAs(path, type, false)) {
        std::fprintf(stderr, "velmo-make-demo: the project could not be saved\n");
        return 1;
    }
    // The menu tree of the running application, with an icon per label. Its
    // labels link the forms by key, and saving a form under a new name gives
    // it a new key: so the labels come after the first save.
    auto branches = velmo.Branches();
    auto formKey = [&](const char *name) {
        auto form = forms->Item(automation::Variant(QString::fromLatin1(name)));
        return form ? form->Key() : QString();
    };
    branches->Add(QStringLiteral("Sales"), QStringLiteral("Sales"), {}, {}, 1);
    branches->Add(QStringLiteral("Customers"), QStringLiteral("Customers"), QStringLiteral("Sales"), formKey("Customers"), 2);
    branches->Add(QStringLiteral("Products"), QStringLiteral("Products"), QStringLiteral("Sales"), formKey("Products"), 3);
    branches->Add(QStringLiteral("Orders"), QStringLiteral("Orders"), QStringLiteral("Sales"), formKey("Orders"), 4);
    branches->Add(QStringLiteral("OrderCard"), QStringLiteral("Order card"), QStringLiteral("Sales"), formKey("OrderCard"), 5);
    branches->Add(QStringLiteral("Reports"), QStringLiteral("Reports"), {}, {}, 6);
    branches->Add(QStringLiteral("SalesReport"), QStringLiteral("Sales by country"), QStringLiteral("Reports"),
                  formKey("SalesReport"), 7);
    branches->Add(QStringLiteral("Export"), QStringLiteral("Export to Excel"), QStringLiteral("Reports"), {}, 8);
    branches->Add(QStringLiteral("SalesChart"), QStringLiteral("Sales by month"), QStringLiteral("Reports"),
                  formKey("SalesChart"), 7);
    branches->Modified = true;

    if (!velmo.Save(false)) {
        std::fprintf(stderr, "velmo-make-demo: the menu tree could not be saved\n");
        return 1;
    }
    Globals::releaseAll();
    ui::PromptService::setResponder(nullptr);
    if (responder.count > 0)
        return 1;
    if (!fileio::AtomicFile::write(folder + QStringLiteral("/demo-version"), QByteArray::number(DemoVersion) + "\n")) {
        std::fprintf(stderr, "velmo-make-demo: the demo's version could not be written\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(path));
    return 0;
}
