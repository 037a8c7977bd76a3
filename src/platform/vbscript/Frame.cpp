#include "vbscript/Frame.h"

// Frame's members are inline in Frame.h: one is made for every call.
