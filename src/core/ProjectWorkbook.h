#pragma once

#include "automation/Variant.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace sheet {
class F1Book;
class Workbook;
}

// The project workbook: six sheets ("Branches", "Components", "References",
// "Title", "Settings" and one without a name), stored as a native workbook
// (file type 12) in the project file or project template.
namespace ProjectWorkbook {

constexpr int FileType = 12;
constexpr int TitleSheet = 4;

// Names the sheets, writes their header rows and sets the display options
// of a freshly reset workbook; leaves sheet 5 current.
void buildSkeleton(sheet::F1Book &grid);

// The application settings of a new project, in order ("ID" gets a fresh key).
std::vector<std::pair<QString, automation::Variant>> defaultSettings();

// The settings older project files may lack, added empty on load.
const QStringList &convertedSettings();

// Reads the file as a project workbook aside, without touching any open
// workbook; throws sheet::SheetError when it is unreadable or damaged.
std::shared_ptr<sheet::Workbook> readAside(const QString &path);

} // namespace ProjectWorkbook
