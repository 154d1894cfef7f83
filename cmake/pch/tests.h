// Precompiled for every test executable: the widgets set, GoogleTest and QtTest.
#pragma once
#include "widgets.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
