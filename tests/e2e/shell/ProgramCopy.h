#pragma once
// The program started as the engineer starts it, from a copy in a temporary program
// folder of the test's own, so that its tables, settings and one-instance lock are the
// test's and never the build's.
#include <QFile>
#include <gtest/gtest.h>

#include "TempProgramFolder.h"

// Copies the shipped tables and the built executable into the folder.
inline ::testing::AssertionResult CopyProgramInto(const TempProgramFolder& folder) {
  folder.CopyShippedFiles();
  if (!QFile::exists(folder.File("SupportedDevices.db"))) return ::testing::AssertionFailure() << "shipped tables not built";
  if (!QFile::copy(QStringLiteral(OSTLE_BIN_DIR "/ostle6"), folder.File("ostle6")))
    return ::testing::AssertionFailure() << "the program could not be copied from " << OSTLE_BIN_DIR;
  QFile(folder.File("ostle6")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return ::testing::AssertionSuccess();
}
