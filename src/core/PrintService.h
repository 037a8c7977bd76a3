#pragma once

#include "Installed.h"

// What the script host needs of printing.
class PrintService {
public:
    virtual ~PrintService() = default;
    // True while printing or a print preview runs.
    virtual bool isPrinting() const = 0;
};

namespace Globals {
// The installed print service; with none, nothing is being printed.
inline bool Printing()
{
    auto provider = Installed<PrintService>::installed();
    return provider && provider().isPrinting();
}
} // namespace Globals
