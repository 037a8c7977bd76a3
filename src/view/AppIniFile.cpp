#include "AppIniFile.h"

#include "automation/ClassBuilder.h"
#include "core/clsApp.h"

const automation::ClassInfo &AppIniFile::staticClassInfo()
{
    static const auto info = automation::ClassBuilder<AppIniFile>(QStringLiteral("clsINI"))
                                 .property(QStringLiteral("value"), &AppIniFile::value, &AppIniFile::setValue,
                                           {"Section", "ValueName"})
                                 .asDefault()
                                 .property(QStringLiteral("FileName"), &AppIniFile::FileName, &AppIniFile::setFileName)
                                 .method(QStringLiteral("UpdateFile"), &AppIniFile::UpdateFile)
                                 .build();
    return info;
}

clsINI &Globals::AppINIFile()
{
    automation::Variant &slot = Globals::App().INIFile;
    if (slot.isObject())
        if (auto *file = dynamic_cast<AppIniFile *>(slot.rawObject()))
            return file->ini;
    auto file = automation::makeRef<AppIniFile>();
    slot = automation::Variant(static_cast<automation::Object *>(file.get()));
    return file->ini;
}
