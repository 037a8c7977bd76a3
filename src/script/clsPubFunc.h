#pragma once

#include "automation/Object.h"
#include "automation/Variant.h"

#include <QString>

namespace sheet {
class F1Book;
}

// The scripts' toolbox, visible to them as "Sys": texts and tokens, timing,
// keystrokes, starting documents and programs, range arithmetic, cells and
// defined names, sheet objects and 3-D shading, files, folders, dialogs, text
// files and archives. It keeps no state of its own; the program calls the
// same object for its file tests and version text.
class clsPubFunc : public automation::Object {
    VELMO_AUTOMATION_OBJECT
public:
    using Variant = automation::Variant;
    enum vmTypeMousePointer : int { vmNormal = 0, vmHourglass = 11 };

    // General services
    Variant Format(Variant &Expression, Variant &strFormat);
    Variant Ver();
    // Ver's text: major.minor.revision of this build, without leading zeros.
    static QString versionText();
    Variant Timer();
    void Status(Variant &strText);
    Variant SendString(Variant &str);
    Variant Pause(Variant &Seconds);
    qint32 URL(const QString &CmdLine, qint32 ShowMode);
    Variant AppName();
    qint32 Run(const QString &CmdLine, const QString &PrmLine, const QString &DirLine, qint32 ShowMode);
    qint32 ShowWindow(qint32 hwnd, qint32 ShowMode);
    Variant RemoveCharFormated(Variant &str);
    Variant GetNameField(Variant &strSQLfunction);
    Variant CreateID();
    Variant Choice(Variant &intIndex, Variant &strString, Variant &strDelimeter);
    Variant Occurs(Variant &strFindString, Variant &strString);
    QString AddBrackets(const QString &str);
    QString RemoveBrackets(const QString &str);
    bool HasBrackets(const QString &str);
    int MousePointer();
    void setMousePointer(int pointer);
    Variant DateUS(Variant &sDate);
    bool HasDBConnected();

    // Range texts, cells and defined names
    QString GetAddressOfRange(Variant &Range, Variant &lngCurRow, Variant &lngCurCol);
    QString GetValueOfRange(Variant &Range, Variant &lngCurRow, Variant &lngCurCol);
    Variant GetNameFieldOfCell(Variant &lngRow, Variant &lngCol);
    QString GetDefNameOfCell(Variant &lngRow, Variant &lngCol);
    QString GetCellRange(Variant &Range, Variant &ItemNo);
    qint32 RangeCellsCount(Variant &Range);
    bool IntersectRC(Variant &lngRow, Variant &lngCol, Variant &Range);
    bool Intersect(Variant &RangeCell, Variant &Range);
    qint32 RangeStartRow(Variant &Range);
    qint32 RangeEndRow(Variant &Range);
    qint32 RangeEndCol(Variant &Range);
    qint32 RangeStartCol(Variant &Range);
    QString RangeEnd(Variant &Range);
    QString RangeStart(Variant &Range);
    qint32 RangeCol(Variant &Range);
    qint32 RangeRow(Variant &Range);
    bool HasDefName(const QString &strName);
    Variant GetValueRange(const QString &strRange);
    Variant CellRange(Variant &lngRow, Variant &lngCol);
    bool AddDefName(const QString &strName, const QString &strAddress);
    void DelDefName(const QString &strName);
    bool RangeTest(Variant &Range);

    // Sheet objects and 3-D shading
    bool HasObj(const QString &strName);
    void DeleteObjAll();
    void DeleteObjbyName(const QString &strFieldName);
    void HideObjAll();
    void ShowObjAll();
    qint32 GetLastObj(const QString &strObjName);
    Variant Draw3DCell(bool TypeSel, const Variant &Grid, Variant &Range, Variant &Type3d, qint16 Width,
                       Variant &ForeColor, Variant &BackColor, Variant &FormColor, Variant &EraseLines);
    Variant Draw3DRange(const Variant &Grid, const QString &Range, Variant &Type3d, qint16 Width,
                        Variant &ForeColor, Variant &BackColor);
    // The same on a sheet control the program holds.
    static void draw3DRange(sheet::F1Book &grid, const QString &range, bool raised, int width,
                            const Variant &foreColor, const Variant &backColor);

    // Files, folders, dialogs, text files and archives
    bool FileFound(Variant &File);
    Variant MakeDir(Variant &Path);
    Variant RemoveDir(Variant &Path);
    Variant CurrentDir();
    void setCurrentDir(const Variant &value);
    Variant CurrentDrive();
    Variant ChangeDir(Variant &Path);
    Variant ChangeDrive(Variant &Drive);
    Variant Directory(Variant &Path, Variant &Attr);
    Variant RemoveFile(Variant &File);
    Variant ExistsFile(Variant &File);
    Variant GetAttributeFile(Variant &File);
    Variant OpenFileDlg(Variant &Title, Variant &FileName, Variant &Filter, Variant &Flags);
    Variant SaveFileDlg(Variant &Title, Variant &FileName, Variant &Filter, Variant &Flags);
    Variant SaveText(Variant &File, Variant &text);
    Variant LoadText(Variant &File);
    Variant Zip(Variant &FileMask, Variant &ZipFileName, Variant &EncryptionPassword, Variant &PreservePaths,
                Variant &CompressionLevel, Variant &ProcessSubfolders, Variant &SkipIfOlderDate);
    Variant UnZip(Variant &ZipFileName, Variant &UnZipToFolder, Variant &FileMask, Variant &EncryptionPassword,
                  Variant &PreservePaths, Variant &SkipIfOlderDate);
};

namespace Globals {
// The one Sys object, created on first use.
clsPubFunc &Sys();
automation::Ref<clsPubFunc> SysRef();
} // namespace Globals
