// The model reaches the windows only through the interfaces it declares: with
// light stand-ins installed it runs without the main window, and an interface
// nothing installed fails plainly rather than reaching a window behind it.
#include "TestHostedControls.h"

#include "core/GlobalServices.h"
#include "core/PrintService.h"
#include "core/modCommonFunctions.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
bool mainWindowExists()
{
    for (const QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("frmMain"))
            return true;
    return false;
}

class Unwired {
public:
    virtual ~Unwired() = default;
};
} // namespace

TEST(Layers, ModelWorksOnInstalledControlsWithoutTheMainWindow)
{
    Globals::releaseAll();
    ASSERT_FALSE(mainWindowExists());
    {
        velmotest::TestHostedControls controls;
        EXPECT_EQ(modCommonFunctions::CellRef(5, 3), "$C$5");
        controls.runSheet().setTextRC(1, 1, "x");
        modCommonFunctions::HideSheetObjects();
        EXPECT_FALSE(mainWindowExists());
    }
    // The window's own implementation is back.
    EXPECT_EQ(modCommonFunctions::CellRef(7, 28), "$AB$7");
    EXPECT_TRUE(mainWindowExists());
    Globals::releaseAll();
}

TEST(Layers, PrintingWithoutAServiceIsNotPrinting)
{
    const auto installed = Installed<PrintService>::installed();
    Installed<PrintService>::install(nullptr);
    EXPECT_FALSE(Globals::Printing());
    Installed<PrintService>::install(installed);
}

TEST(LayersDeathTest, AnInterfaceNothingInstalledStopsWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Installed<Unwired>::get("Unwired"), "Unwired is not installed");
}
