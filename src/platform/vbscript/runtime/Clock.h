#pragma once

#include <QDateTime>

namespace vbs::runtime {

// The time the runtime's clock functions read (Date, Now, Time, Timer and
// Randomize without a number): the system's, or one a test fixes so that
// two runs of a script read the same time.
class Clock {
public:
    static QDateTime now();
    // Scripts run on the calling thread read `time` from now on; an invalid
    // time gives them the system's clock again.
    static void setFixed(const QDateTime& time);
};

} // namespace vbs::runtime
