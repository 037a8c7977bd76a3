// The test programs' precompiled headers: the widget set and the test
// framework every test unit includes. Not <QTest>: it reads
// QT_TESTCASE_BUILDDIR, which Qt defines per test program, so the one
// precompiled header the programs share would be refused by each of them.
#pragma once
#include "widgets.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
