// Linked into the tests of the whole program: the windows are installed into
// the model before any test runs, as velmo's main() does at start-up.
#include "app/Wiring.h"

namespace {
const bool installed = (wiring::install(), true);
} // namespace
