#pragma once

#include "ui/ScriptedResponder.h"

#include <QString>

// Shared helpers of every test executable.
namespace velmotest {

// The responder every test's prompts go to. It is emptied before each test;
// a prompt the test did not queue fails the test, and so does an expected
// prompt still queued when the test ends.
ui::ScriptedResponder &responder();

// A folder of its own for this test process (config, data and registry files
// of the program are pointed into it before anything starts).
QString processTempDir();

// Path of a file under tests/fixtures.
QString fixturePath(const QString &relative);

} // namespace velmotest
