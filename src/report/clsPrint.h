#pragma once

#include "core/PrintService.h"

// The printing service. Printing and its preview come with the reports; the
// script host reads whether either is in progress.
class clsPrint : public PrintService {
public:
    // True while printing or a print preview runs.
    bool Printed = false;

    bool isPrinting() const override { return Printed; }
};

namespace Globals {
clsPrint &DocumentPrint();
} // namespace Globals
