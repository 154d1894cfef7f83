#pragma once
// A test's open activity log made read-only for the rest of the test, as an engineer's own
// account meets such a file (FileModesBind.h), and the close of a panel operation that
// then has to say its activity was not logged. Header only.
#include <QAbstractButton>
#include <QFile>
#include <gtest/gtest.h>

#include "FileModesBind.h"
#include "MessageScript.h"
#include "Table.h"

class TReadOnlyActivityLog {
 public:
  explicit TReadOnlyActivityLog(TTable& log) {
    log.Close();
    EXPECT_TRUE(QFile::setPermissions(log.FileName(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    log.Open();
  }

 private:
  TFileModesBind modesBind_;  // made first: the log opens under it
};

// Clicks the operation's Close button: the window goes, and the one message it shows
// says that the activity was not logged, with the engine's reason.
inline void CloseSaysNotLogged(QAbstractButton* close, const QWidget* window, const char* reason) {
  MessageScript::Current().ExpectContaining("This activity was not logged:\n");
  close->click();
  EXPECT_FALSE(window->isVisible());
  MessageScript::Current().VerifyAllShown();
  ASSERT_FALSE(MessageScript::Current().Seen().isEmpty());
  EXPECT_TRUE(MessageScript::Current().Seen().last().contains(reason))
      << MessageScript::Current().Seen().last().toStdString();
}
