// The test programs' precompiled headers: the widget set and the test
// framework every test unit includes.
#pragma once
#include "widgets.h"

#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
