// The word at the caret and the type it denotes: text heuristics over the
// editor's lines, no grammar. Member lists and code tips read the type's
// members from the catalogue GetObj chooses.

#include "clsEditor.h"
#include "TypeInfos.h"

#include "core/modCommonFunctions.h"
#include "data/SqlText.h"

#include "codeedit/CodeEditControl.h"

namespace {

using modCommonFunctions::skipOnError;

// Works out which object type the text before the caret denotes, using plain text searches. GetLex
// cuts the line at the caret, converts it to upper case and reduces it to an expression; GetObj
// replaces a variable by its Set assignment, completes a leading dot from the enclosing With, and
// maps the last dotted part to a type name. Besides returning that name, GetObj stores the chosen
// catalogue in m_catalogue and ObjInfos for later readers. SetDeviders and varTypeName stand apart
// from this path and share only the text-matching or naming style.
bool holdsAny(const QString &line, std::initializer_list<QLatin1StringView> words)
{
    for (QLatin1StringView word : words) {
        if (line.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// True when the line holds "End " followed by one of the words, in any case
// (as holdsAny of each "End <word>"): one search for the part they share
// instead of one search of the whole line per ending.
bool holdsEnding(const QString &line, std::initializer_list<QLatin1StringView> words)
{
    const QLatin1StringView end("End ");
    // The search goes on after a hit that does not fit: in "End If: End Sub" the first "End " is
    // followed by If, and the second one matches Sub.
    for (qsizetype at = line.indexOf(end, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(end, at + 1, Qt::CaseInsensitive)) {
        const QStringView rest = QStringView(line).mid(at + end.size());
        for (QLatin1StringView word : words) {
            if (rest.startsWith(word, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

} // namespace

QString clsEditor::GetLex(bool LineAll, qint32 pLine, qint32 pCol)
{
    QString text;
    skipOnError([&] {
        if (!Script)
            return;
        if (pLine == -1) {
            const codeedit::CodeSenseRange sel = Script->GetSel(true);
            pLine = sel.EndLineNo;
            pCol = sel.EndColNo;
        }
        // A negative count would make QString::left return the whole line, hence the lower limit
        // of 0. Upper case is needed because GetObj compares most words with upper-case literals.
        text = Script->GetLine(pLine).left(qMax(pCol, 0)).toUpper();
    });
    if (!LineAll && text.endsWith(QLatin1Char(' ')))
        text.clear(); // a word cannot end in a space
    else
        text = text.trimmed().remove(QLatin1Char('\t'));
    // The result is not needed here, since the call edits text in place.
    withoutCallGroup(text);
    QString word = lastWord(text);
    // Right after a dot was typed with nothing before it, the lone dot is returned, which sends
    // GetObj to the enclosing With statement.
    if (word.isEmpty() && EditorKeyPress == QLatin1String("."))
        word = QStringLiteral(".");
    return word;
}

QString clsEditor::withoutCallGroup(QString &strObj)
{
    // The group runs from the first opening to the last closing bracket, so nested brackets are
    // covered: in FIELDS(F(1)) it is (F(1)), and the result is FIELD.
    const qsizetype open = strObj.indexOf(QLatin1Char('('));
    const qsizetype close = strObj.lastIndexOf(QLatin1Char(')'));
    // A ")" before the first "(" makes no group: the text stays as it is.
    if (open < 0 || close < open)
        return strObj;
    const QString group = strObj.mid(open, close - open + 1);
    // The longer ending is tried first: BOXES(1) becomes BOX, while removing S first would leave
    // BOXE. A group with neither ending before it stays in the text.
    strObj.remove(QStringLiteral("ES") + group);
    strObj.remove(QStringLiteral("S") + group);
    // Reached only when a group was found. Without one the early return keeps a trailing dot, and
    // GetObj removes it itself.
    if (strObj.endsWith(QLatin1Char('.')))
        strObj.chop(1);
    return strObj;
}

QString clsEditor::lastWord(const QString &strLex)
{
    return SqlText::GetWord(strLex);
}

QString clsEditor::ResolveSetVariable(QString &w)
{
    const QString variable = w.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    // Searches upward from the line above the selection, so the nearest earlier assignment wins.
    // With "Set Q = SYS.DB" above the caret, Q resolves to SYS.DB. Only the part before the first
    // dot names the variable, and w comes back unchanged when no assignment is found.
    for (int line = Script->GetSel(true).StartLineNo - 1; line >= 0; --line) {
        const QString text = Script->GetLine(line);
        if (holdsAny(text, {QLatin1StringView("Function "), QLatin1StringView("Sub ")}))
            break; // the assignment must lie inside the current procedure
        const QString statement = text.trimmed();
        if (!statement.startsWith(QLatin1String("Set")))
            continue;
        const QString rest = statement.mid(3);
        if (rest.section(QLatin1Char('='), 0, 0).trimmed().toUpper() == variable)
            return rest.section(QLatin1Char('='), 1, 1).trimmed();
    }
    return w;
}

QString clsEditor::withStatementWord(const QString &w)
{
    int depth = 0;
    for (int line = Script->GetSel(true).EndLineNo; line >= 0; --line) {
        const QString text = Script->GetLine(line).toUpper();
        // END WITH must be tested first because it contains WITH as well. Each one met on the way
        // up marks a closed block, whose opening line is then skipped by lowering depth; the first
        // WITH at depth 0 encloses the caret.
        if (text.contains(QLatin1String("END WITH"))) {
            ++depth;
        } else if (text.contains(QLatin1String("WITH"))) {
            if (depth > 0) {
                --depth;
                continue;
            }
            QString rest = w.toUpper();
            // Joins the object named on the With line to the member text: .RS inside "With App.DB"
            // is looked up as APP.DB.RS. When no enclosing With exists, the result is empty and
            // GetObj falls back to the global object.
            return GetLex(true, line, qint32(Script->GetLine(line).size())) + withoutCallGroup(rest);
        }
    }
    return QString();
}

QString clsEditor::GetObj(QString &lword)
{
    // The caller's string is changed as well: after the call it holds the resolved expression.
    lword = ResolveSetVariable(lword);
    QString expression = lword.startsWith(QLatin1Char('.')) ? withStatementWord(lword) : lword;
    if (expression.endsWith(QLatin1Char('.')))
        expression.chop(1);
    const QString word = modCommonFunctions::GetToken(-1, expression, QStringLiteral("."));
    const auto holds = [&](QLatin1StringView part) { return expression.contains(part); };
    const auto holdsNoCase = [&](QLatin1StringView part) { return expression.contains(part, Qt::CaseInsensitive); };
    const bool view = holdsNoCase(QLatin1StringView("VIEW"));
    const bool recordset = holdsNoCase(QLatin1StringView(".RS"));
    // Every successful lookup returns through here, so m_catalogue and ObjInfos change together. A
    // return of an empty type name bypasses it and leaves both as the previous lookup set them.
    const auto chosen = [this](Catalogue catalogue, const QString &type) {
        m_catalogue = catalogue;
        readCatalogue();
        // The order must follow the Catalogue enumerators, because the value is used as the index.
        // Entry 0 is null, so None must not be passed. A library that could not be read leaves
        // ObjInfos as Nothing while the type name is still returned.
        const automation::Ref<TypeInfos> *infos[] = {nullptr, &ProgramInfos, &DaoInfos, &GridInfos, &VBScriptInfos,
                                                     &RegInfos};
        const automation::Ref<TypeInfos> &chosenInfos = *infos[int(catalogue)];
        ObjInfos = chosenInfos ? automation::Variant(chosenInfos.get()) : automation::Variant::nothing();
        return type;
    };
    using C = Catalogue;

    if (word.isEmpty())
        return chosen(C::VBScript, QStringLiteral("GlobalObj"));
    if (word == QLatin1String("REG"))
        return chosen(C::Registry, QStringLiteral("RegistryKey"));
    if (word == QLatin1String("SUBKEYS"))
        return chosen(C::Registry, QStringLiteral("RegistrySubKeys"));
    // VALUES and VALUE are ambiguous alone, so the rest of the expression decides: with REG in it
    // they belong to the registry, with FIELDS or FIELD to a field. Otherwise no type is given.
    if (word == QLatin1String("VALUES")) {
        if (holds(QLatin1StringView("REG")))
            return chosen(C::Registry, QStringLiteral("RegistryValues"));
        if (holds(QLatin1StringView("FIELDS")))
            return chosen(C::Program, QStringLiteral("Fields"));
        return QString();
    }
    if (word == QLatin1String("VALUE")) {
        if (holds(QLatin1StringView("REG")))
            return chosen(C::Registry, QStringLiteral("RegistryValue"));
        if (holds(QLatin1StringView("FIELD")))
            return chosen(recordset ? C::Dao : C::Program, QStringLiteral("Field"));
        return QString();
    }

    // The words are distinct, so the rows need no particular order.
    if (word == QLatin1String("OBJ"))
        return chosen(C::Program, view ? QStringLiteral("clsViewObject") : QStringLiteral("clsObject"));
    if (word == QLatin1String("OBJS"))
        return chosen(C::Program, view ? QStringLiteral("clsViewObjects") : QStringLiteral("clsObjects"));
    struct Row {
        QLatin1StringView word;
        Catalogue catalogue;
        QLatin1StringView type;
    };
    static constexpr Row rows[] = {
        {QLatin1StringView("ERR"), C::VBScript, QLatin1StringView("ErrObj")},
        {QLatin1StringView("GRID"), C::Grid, QLatin1StringView("f1book")},
        {QLatin1StringView("RS"), C::Dao, QLatin1StringView("Recordset")},
        {QLatin1StringView("DB"), C::Dao, QLatin1StringView("Database")},
        {QLatin1StringView("WS"), C::Dao, QLatin1StringView("Workspace")},
        {QLatin1StringView("APP"), C::Program, QLatin1StringView("clsApp")},
        {QLatin1StringView("POPUPMENU"), C::Program, QLatin1StringView("clsPopupMenu")},
        {QLatin1StringView("CHART"), C::Program, QLatin1StringView("clsChart")},
        {QLatin1StringView("SYS"), C::Program, QLatin1StringView("clsPubFunc")},
        {QLatin1StringView("INIFILE"), C::Program, QLatin1StringView("clsINI")},
        {QLatin1StringView("SQL"), C::Program, QLatin1StringView("clsODBC")},
        {QLatin1StringView("ADDINS"), C::Program, QLatin1StringView("clsADDINS")},
        {QLatin1StringView("REPORT"), C::Program, QLatin1StringView("clsReport")},
        {QLatin1StringView("FORMEDITOR"), C::Program, QLatin1StringView("clsTemplate")},
        {QLatin1StringView("CALENDAR"), C::Program, QLatin1StringView("clsCalendar")},
        {QLatin1StringView("PROGRESSBAR"), C::Program, QLatin1StringView("clsProgress")},
        {QLatin1StringView("SQLBROWSER"), C::Program, QLatin1StringView("clsSQLbrowser")},
        {QLatin1StringView("SQLEDITOR"), C::Program, QLatin1StringView("clsSQLEditor")},
        {QLatin1StringView("SCRIPTEDITOR"), C::Program, QLatin1StringView("clsEditor")},
    };
    for (const Row &row : rows) {
        if (word == row.word)
            return chosen(row.catalogue, QString(row.type));
    }
    if (word == QLatin1String("FIELD")) {
        // The recordset test comes before the view test: for DB.RS.FIELD the type is Field from
        // the Dao catalogue, even if VIEW occurs elsewhere in the expression.
        if (recordset)
            return chosen(C::Dao, QStringLiteral("Field"));
        return chosen(C::Program, view ? QStringLiteral("clsViewField") : QStringLiteral("Field"));
    }
    if (word == QLatin1String("ACTIVEFIELD"))
        return chosen(C::Program, view ? QStringLiteral("clsViewField") : QStringLiteral("Field"));
    if (word == QLatin1String("FIELDS")) {
        if (recordset)
            return chosen(C::Dao, QStringLiteral("Fields"));
        return chosen(C::Program, view ? QStringLiteral("clsViewFields") : QStringLiteral("Fields"));
    }
    // Every public class of the program is reachable by its own name.
    return chosen(C::Program, word);
}

QString clsEditor::varTypeName(qint16 code)
{
    // The code is compared as a whole, with no bits masked off. Code 0 gives an empty string, so
    // callers can tell it from an unlisted code, which gives Unknown.
    switch (code) {
    case 0: return QString();
    case 1: return QStringLiteral("Null");
    case 2:
    case 22: return QStringLiteral("Integer");
    case 3: return QStringLiteral("Long");
    case 4:
    case 14: return QStringLiteral("Single");
    case 5: return QStringLiteral("Double");
    case 7: return QStringLiteral("Date");
    case 8: return QStringLiteral("String");
    case 11: return QStringLiteral("Boolean");
    case 12: return QStringLiteral("Variant");
    case 27:
    case 8192: return QStringLiteral("Array");
    case 29: return QStringLiteral("User Defined");
    case 68:
    case 69: return QStringLiteral("Object");
    default: return QStringLiteral("Unknown");
    }
}

bool clsEditor::SetDeviders()
{
    if (!Script)
        return false;
    skipOnError([this] {
        const int lines = Script->LineCount();
        for (int line = 0; line < lines; ++line) {
            if (holdsEnding(Script->GetLine(line), {QLatin1StringView("Sub"), QLatin1StringView("Function"),
                                                    QLatin1StringView("Property"), QLatin1StringView("Class")}))
                Script->SetDivider(line, true);
        }
        for (int line = 0; line < lines; ++line) {
            if (holdsAny(Script->GetLine(line), {QLatin1StringView("Sub"), QLatin1StringView("Function"),
                                                 QLatin1StringView("Property"), QLatin1StringView("Class")})) {
                if (line > 0)
                    Script->SetDivider(line - 1, true);
                break;
            }
        }
    });
    return false;
}
