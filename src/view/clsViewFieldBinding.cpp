// Filling a run-time field from a recordset column and writing it back.
#include "clsViewField.h"

#include "TypedCells.h"
#include "UpdateTransaction.h"
#include "View.h"
#include "clsViewFields.h"

#include "automation/Error.h"
#include "automation/QtValues.h"
#include "core/clsApp.h"
#include "core/modCommonFunctions.h"
#include "dao/Error.h"
#include "dao/FieldType.h"
#include "dao/Recordset.h"
#include "project/ActiveForm.h"
#include "project/Field.h"
#include "project/Form.h"
#include "project/Forms.h"
#include "script/clsScript.h"
#include "sheet/CellChangeBatch.h"
#include "sheet/F1Book.h"
#include "ui/PromptService.h"
#include "ui/VbConstants.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

using automation::Variant;

namespace {
enum RefreshOption : int32_t {
    RefreshValues = 2,
    RefreshFormats = 4,
    RefreshInsertMethod = 8,
    RefreshShowError = 16,
    RefreshDeleteEntry = 32,
    RefreshInsertEntry = 64,
    RefreshExcludeNotDataField = 128,
    RefreshNotResizeWidth = 256,
    RefreshNotResizeHeight = 512,
};
constexpr int32_t UpdateShowError = 2;

automation::Error asError(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const automation::Error *>(&e))
        return *error;
    return automation::Error(automation::ErrObjectDestroyed, QString::fromUtf8(e.what()));
}

QString cellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Texts and 32-bit integers, most of what a query gives, read as they
    // would through a variant without making one.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
        return QString::number(value.toInt());
    // A 64-bit integer as its digits: a variant would make it a double and
    // show a 16-digit key as "9.00719925474099E+15".
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    default:
        break;
    }
    return automation::qt::fromQVariant(value).toString();
}

// A date goes in as a date, shown through the cell's date format (or a
// plain one), a number as a number where its cell shows it, anything else as
// its text.
void writeCell(sheet::F1Book &sheet, int32_t row, int32_t col, const QVariant &value)
{
    if (const std::optional<double> serial = TypedCells::serialOf(value)) {
        TypedCells::writeDate(sheet, 1, row, col, *serial);
        return;
    }
    if (!TypedCells::writeNumber(sheet, 1, row, col, value))
        sheet.setTextSRC(1, row, col, cellText(value));
}

// A Decimal of more digits than the sheet shows for sure (15) goes in as its
// digits, "123456789012.3455", never rounded to what a cell would show.
QVariant decimalShown(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::Double)
        return value;
    const double number = value.toDouble();
    if (!std::isfinite(number) || TypedCells::significant(number, 15) == number)
        return value;
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// The recordset's column by name; nothing when it has none.
std::shared_ptr<dao::Field> columnOf(const dao::Recordset &recordset, const QString &name)
{
    return recordset.fields()->find(name);
}
} // namespace

std::shared_ptr<dao::Recordset> clsViewField::recordsetFor(int16_t RS, const QString &FormRS) const
{
    auto forms = Globals::App().Forms();
    const QString key = FormRS.isEmpty() ? ID : forms->GetIDbyName(FormRS);
    auto form = forms->Item(Variant(key));
    if (!form)
        return nullptr;
    return form->View()->RS(RS);
}

bool clsViewField::bind(Bound &bound, int16_t RS, const QString &FormRS) const
{
    bound.form = Globals::App().Forms()->Item(Variant(ID));
    if (!bound.form)
        return false;
    bound.view = bound.form->View();
    bound.rs = recordsetFor(RS, FormRS);
    return bound.rs != nullptr;
}

bool clsViewField::fireFieldEvents(const QString &kind) const
{
    const QString control = Control();
    if (control.isEmpty()) {
        auto form = Globals::App().Forms()->Item(Variant(ID));
        if (!form)
            return false;
        Variant name(Name);
        if (!form->Run(QStringLiteral("Form_Field") + kind, automation::Args(&name, 1)))
            return false;
        Variant again(Name);
        return Globals::App().Run(QStringLiteral("App_Field") + kind, automation::Args(&again, 1));
    }
    // A field controlled by another form reports there alone, under that
    // form's field name; a link without "\" names no form and refuses.
    const qsizetype slash = control.indexOf(QLatin1Char('\\'));
    if (slash < 0)
        return false;
    auto other = Globals::App().Forms()->Item(Variant(control.left(slash)));
    if (!other)
        return false;
    Variant name(control.mid(slash + 1));
    return other->Run(QStringLiteral("Form_Field") + kind, automation::Args(&name, 1));
}

void clsViewField::showFailure(const QString &operation, const automation::Error &error) const
{
    ui::PromptService::msgBox(QStringLiteral("Error ") + operation.toLower() + QStringLiteral(" field ") + Name +
                                  QStringLiteral("\r\n") + error.description(),
                              ui::vbCritical, QStringLiteral("Velmora"));
}

void clsViewField::reportFailure(const QString &operation, const automation::Error &error, bool show, int16_t RS,
                                 const QString &FormRS) const
{
    if (show)
        showFailure(operation, error);
    Variant args[] = {Variant(operation + QStringLiteral("Field")),
                      Variant(int32_t(error.number())),
                      Variant(error.description()),
                      Variant(error.source()),
                      Variant(Name),
                      Variant(RS),
                      Variant(FormRS)};
    try {
        Globals::ActiveForm().Run(QStringLiteral("Form_Error"), automation::Args(args, 7));
    } catch (...) {
    }
}

bool clsViewField::Refresh(const QString &Field, int32_t Record, int16_t RS, const QString &FormRS, int32_t Options)
{
    m_reading.reset();
    Bound bound;
    try {
        if (!bind(bound, RS, FormRS))
            return false;
        if (!(Options & RefreshValues)) {
            RefreshFormat(RS, FormRS, Options & RefreshInsertMethod, Options & RefreshInsertEntry,
                          Options & RefreshDeleteEntry, Options & RefreshExcludeNotDataField,
                          Options & RefreshNotResizeWidth, Options & RefreshNotResizeHeight);
            if (Options & RefreshFormats)
                return false;
        }
    } catch (...) {
        return false;
    }
    const automation::Ref<View> &view = bound.view;
    const std::shared_ptr<dao::Recordset> &rs = bound.rs;

    sheet::F1Book &sheet = *view->Grid();
    ::Field &design = designField();
    std::shared_ptr<dao::Field> column;
    std::optional<automation::Error> failure;
    QVariant bookmark;
    bool marked = false;
    int32_t readFrom = -1;
    std::vector<QVariant> readKey;
    const bool wasProtected = sheet.EnableProtection();
    try {
        // Inside the trap: a recordset closed meanwhile is a failure the
        // form's error event hears of, as every other one.
        if (Field.isEmpty()) {
            column = columnOf(*rs, design.DataField);
            if (!column) {
                const qsizetype dot = design.DataField.indexOf(QLatin1Char('.'));
                column = columnOf(*rs, dot < 0 ? design.DataField : design.DataField.mid(dot + 1));
            }
        } else {
            column = columnOf(*rs, Field);
        }
        if (!column)
            throw dao::Error::make(3265);
        if (Record != 0) {
            rs->moveFirst();
            rs->move(Record - 1);
        }
        readFrom = rs->absolutePosition();
        readKey = rs->currentKey();
        sheet.setEnableProtection(false);
        if (rs->eof() || rs->bof()) {
            Clear(design.DefaultValue);
        } else {
            if (rs->bookmarkable()) {
                bookmark = rs->bookmark();
                marked = true;
            }
            const QString range = Range();
            const int32_t r1 = modCommonFunctions::RangeStartRow(range), r2 = modCommonFunctions::RangeEndRow(range);
            const int32_t c1 = modCommonFunctions::RangeStartCol(range), c2 = modCommonFunctions::RangeEndCol(range);
            const int32_t rowStep = RowStep(), colStep = ColStep();
            const sheet::CellChangeBatch batch(sheet.bookPtr());
            LoadedCells &loaded = view->loadedCells();
            const bool decimal = column->type() == dao::FieldType::Decimal;
            const auto load = [&](int32_t row, int32_t col, const QVariant &value) {
                writeCell(sheet, row, col, decimal ? decimalShown(value) : value);
                loaded.note(sheet, row, col, value);
            };
            if (RowsCount() == 1 && ColsCount() == 1) {
                load(r1, c1, column->value());
            } else if (rowStep > 0 && colStep > 0) {
                // Cross-tab: each record goes to the crossing of its keys.
                automation::Ref<clsViewField> rowKeys, colKeys;
                std::shared_ptr<dao::Field> rowKey, colKey;
                if (!design.RelFieldRow.isEmpty()) {
                    rowKeys = view->Fields->Item(Variant(design.RelFieldRow));
                    rowKeys.require();
                    rowKey = rs->fields()->item(rowKeys->DataField());
                }
                if (!design.RelFieldCol.isEmpty()) {
                    colKeys = view->Fields->Item(Variant(design.RelFieldCol));
                    colKeys.require();
                    colKey = rs->fields()->item(colKeys->DataField());
                }
                for (int32_t c = c1; c <= c2 && !rs->eof(); c += colStep) {
                    for (int32_t r = r1; r <= r2; r += rowStep) {
                        if (rs->eof())
                            break;
                        const QVariant value = column->value();
                        const int32_t row =
                            rowKeys ? rowKeys->Find(automation::qt::fromQVariant(rowKey->value()), 3) : r;
                        const int32_t col =
                            colKeys && row >= 1 ? colKeys->Find(automation::qt::fromQVariant(colKey->value()), 4) : c;
                        if (row >= 1 && col >= 1)
                            load(row, col, value);
                        rs->moveNext();
                    }
                }
            }
        }
    } catch (const std::exception &e) {
        failure = asError(e);
    }

    if (failure) {
        reportFailure(QStringLiteral("Refresh"), *failure, Options & RefreshShowError, RS, FormRS);
        Clear(design.DefaultValue);
        // Once filling began a failure stops the walk over the fields; a
        // column the recordset lacks leaves the field to its default alone.
        if (column) {
            sheet.setEnableProtection(wasProtected);
            if (marked)
                try {
                    rs->setBookmark(bookmark);
                } catch (...) {
                }
            return false;
        }
    }

    if (!failure && readFrom >= 0)
        m_reading = Reading{rs, readFrom, readKey, Field, Record, RS, FormRS, Options | RefreshValues, shownValues()};
    CloneFieldObjects();
    sheet.SetHdrSelection(false, false, false);
    if (!fireFieldEvents(QStringLiteral("Refresh")))
        return false;
    sheet.setEnableProtection(wasProtected);
    if (marked)
        rs->setBookmark(bookmark);
    return true;
}

QStringList clsViewField::shownValues() const
{
    QStringList shown;
    sheet::F1Book &sheet = grid();
    walk([&](int32_t row, int32_t col) {
        shown << sheet.TextSRC(1, row, col);
        return false;
    });
    return shown;
}

void clsViewField::readAgain(const std::vector<std::shared_ptr<dao::Recordset>> &readAgain)
{
    if (!m_reading)
        return;
    const Reading last = *m_reading;
    const std::shared_ptr<dao::Recordset> rs = last.rs.lock();
    if (!rs || std::find(readAgain.begin(), readAgain.end(), rs) == readAgain.end() || shownValues() != last.shown)
        return;
    if (recordsetFor(last.slot, last.formRS) != rs)
        return; // the slot has been given another recordset since
    const int32_t place = rs->absolutePosition();
    const bool atEnd = place < 0 && rs->eof();
    // The record it read, by its key where it has one: the rows an undone
    // transaction added or removed before it have moved its place.
    if (last.record == 0 && !(last.key.empty() ? View::moveToPlace(*rs, last.position) : rs->moveToKey(last.key)))
        return; // the record it read is gone
    Refresh(last.field, last.record, last.slot, last.formRS, last.options);
    // The recordset stays where the form's script left it.
    if (place >= 0)
        View::moveToPlace(*rs, place);
    else if (atEnd)
        View::moveToPlace(*rs, -1);
    else
        View::moveToPlace(*rs, -2);
}

bool clsViewField::Update(const QString &Field, int32_t Record, int16_t RS, const QString &FormRS, int32_t Options)
{
    Bound bound;
    try {
        if (!bind(bound, RS, FormRS) || bound.rs->recordCount() == 0)
            return false;
    } catch (...) {
        return false;
    }
    const automation::Ref<View> &view = bound.view;
    const std::shared_ptr<dao::Recordset> &rs = bound.rs;

    std::optional<automation::Error> failure;
    std::optional<UpdateTransaction> transaction;
    bool columnMissing = false;
    bool oneCell = true;
    QVariant bookmark;
    bool marked = false;
    try {
        sheet::F1Book &sheet = *view->Grid();
        ::Field &design = designField();
        oneCell = design.ColsCount == 1 && design.RowsCount == 1;
        const QString name = Field.isEmpty() ? design.DataField : Field;
        const int column = rs->fields()->indexOf(name);
        if (column < 0) {
            columnMissing = true;
            throw dao::Error::make(3265);
        }
        const std::shared_ptr<dao::Field> target = rs->fields()->item(column);
        const int columnType = target->type();
        const bool dateColumn = columnType == dao::FieldType::Date;
        const bool numberColumn = columnType == dao::FieldType::Byte || columnType == dao::FieldType::Integer
                                  || columnType == dao::FieldType::Long || columnType == dao::FieldType::BigInt
                                  || columnType == dao::FieldType::Currency || columnType == dao::FieldType::Single
                                  || columnType == dao::FieldType::Double || columnType == dao::FieldType::Decimal;
        if (rs->absolutePosition() < 0)
            rs->moveFirst();
        if (rs->bookmarkable()) {
            bookmark = rs->bookmark();
            marked = true;
        }
        if (Record != 0) {
            rs->moveFirst();
            rs->move(Record - 1);
        }
        transaction.emplace(rs);
        LoadedCells &loaded = view->loadedCells();
        auto write = [&](int32_t row, int32_t col) {
            // A cell as its refresh left it is not written: its text could
            // only give the database's value back rounded to what it shows.
            if (loaded.unchanged(sheet, row, col, target->value()))
                return;
            const QString text = sheet.ShownTextSRC(1, row, col);
            rs->edit();
            transaction->noteWrite(rs, column);
            // A date cell gives its day itself and a number cell its number,
            // not the text its format and the user's locale show.
            const QVariant typed = dateColumn     ? TypedCells::dateOf(sheet, 1, row, col)
                                   : numberColumn ? TypedCells::numberOf(sheet, 1, row, col)
                                                  : QVariant();
            target->setValue(typed.isValid() ? typed : text.isEmpty() ? QVariant() : QVariant(text));
            rs->update(1, false);
            loaded.note(sheet, row, col, target->value());
        };
        if (!rs->eof() && !rs->bof()) {
            if (oneCell) {
                write(StartRow(), StartCol());
            } else {
                walk([&](int32_t r, int32_t c) {
                    if (rs->eof())
                        return true;
                    write(r, c);
                    rs->moveNext();
                    return false;
                });
            }
        }
    } catch (const std::exception &e) {
        failure = asError(e);
    }

    const auto restoreBookmark = [&] {
        if (marked)
            try {
                rs->setBookmark(bookmark);
            } catch (...) {
            }
    };
    if (failure) {
        try {
            if (rs->editMode() != 0)
                rs->cancelUpdate();
        } catch (...) {
        }
        // Nothing of a failed update stays: the rows written before it go
        // back. The cells keep their texts, whatever the field's size: what
        // the user typed stays to be looked at and saved again (after a
        // record another user holds is free, a lost connection is back),
        // and a cell the user did not type into holds what the database
        // holds; emptied, the next update would write it empty.
        if (transaction && !columnMissing)
            try {
                transaction->rollback(failure);
            } catch (...) {
            }
        // What was refused and why is never dropped without a word: with no
        // Form_Error handler to take the report, the user is told even where
        // the caller asked for no message.
        const bool handled = Globals::ScriptHost().HasProcedure(QStringLiteral("Form_Error"), Globals::ActiveForm().ID());
        reportFailure(QStringLiteral("Update"), *failure, (Options & UpdateShowError) || !handled, RS, FormRS);
    }
    if (!fireFieldEvents(QStringLiteral("Update"))) {
        if (transaction)
            try {
                transaction->rollback();
            } catch (...) {
            }
        return false;
    }
    if (failure && !columnMissing) {
        restoreBookmark();
        return false;
    }
    // A handler's own update that failed took this field's writes back with
    // its rollback: nothing of this one was saved either.
    if (transaction && transaction->rolledBack()) {
        // A refusing handler has spoken for itself; a failed write is shown
        // again where this caller asked for messages.
        if ((Options & UpdateShowError) && transaction->cause())
            showFailure(QStringLiteral("Update"), *transaction->cause());
        restoreBookmark();
        return false;
    }
    if (transaction) {
        try {
            transaction->commit();
        } catch (const std::exception &e) {
            reportFailure(QStringLiteral("Update"), asError(e), Options & UpdateShowError, RS, FormRS);
            restoreBookmark();
            return false;
        }
    }
    if (marked)
        rs->setBookmark(bookmark);
    return true;
}
