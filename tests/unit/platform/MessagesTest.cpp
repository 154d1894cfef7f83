/*
 * Tests the seam that stands between the program and its message boxes and file dialogs, and the
 * ini reader. MessageScript::Current() keeps a queue of expected messages and file-dialog answers.
 * MessageDlg and PromptForFile take from that queue in order. A message nobody announced is
 * recorded as a non-fatal test failure, and the caller gets the cautious button back.
 * VerifyAllShown reports any expectation left over at the end.
 */
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "IniReader.h"
#include "MessageScript.h"
#include "Messages.h"

TEST(MessageSeam, ScriptedAnswersComeBackInOrder) {
  // Expect returns the script, so expectations chain, and the answers come back in the order they
  // were queued.
  MessageScript::Current().Expect("first?", mrYes).Expect("second?", mrNo);
  EXPECT_EQ(mrYes, MessageDlg("first?", MsgType::Confirmation, mbYesNo));
  EXPECT_EQ(mrNo, MessageDlg("second?", MsgType::Confirmation, mbYesNo));
}

TEST(MessageSeam, AnUnannouncedMessageFailsTheTestAndGetsTheCautiousAnswer) {
  int answer = -1;
  // EXPECT_NONFATAL_FAILURE catches the failure the seam records, so the test can check it and
  // still pass. The cautious answer follows the buttons: mrNo for yes/no, mrCancel for OK/Cancel.
  EXPECT_NONFATAL_FAILURE(answer = MessageDlg("Delete all?", MsgType::Warning, mbYesNo),
                          "unexpected message");
  EXPECT_EQ(mrNo, answer);
  EXPECT_NONFATAL_FAILURE(answer = MessageDlg("Overwrite?", MsgType::Confirmation, mbOKCancel),
                          "unexpected message");
  EXPECT_EQ(mrCancel, answer);
}

TEST(MessageSeam, AMessageThatNeverCameFailsTheTest) {
  // An expectation given without an answer is still owed a showing.
  MessageScript::Current().Expect("never");
  EXPECT_NONFATAL_FAILURE(MessageScript::Current().VerifyAllShown(), "message never shown");
}

TEST(MessageSeam, FileDialogsAreScriptedToo) {
  // std::nullopt scripts a cancelled dialog, which PromptForFile returns as no value.
  MessageScript::Current().ExpectFileDialog(QString("/tmp/a.lyf")).ExpectFileDialog(std::nullopt);
  FileDialogRequest r;
  r.title = "Open";
  EXPECT_EQ(QString("/tmp/a.lyf"), PromptForFile(r).value());
  EXPECT_FALSE(PromptForFile(r).has_value());
}

// The extension a name typed without one takes from the chosen filter.
TEST(MessageSeam, FilterExtensionIsThatOfTheChosenFiltersFirstPattern) {
  const QString filter = "Text (*.txt)|*.txt|Pictures|*.jpg;*.bmp|All|*.*|Any|*";
  struct ExtCase {
    int index;
    const char* ext;
  };
  // Filters come in description|pattern pairs, and the index counts pairs. For example, 1 is
  // "Pictures|*.jpg;*.bmp", whose first pattern gives "jpg". "*.*" and "*" give no extension. 4
  // lies past the four pairs and, like -1, gives "".
  const ExtCase cases[] = {{0, "txt"}, {1, "jpg"}, {2, ""}, {3, ""}, {4, ""}, {-1, ""}};
  for (const ExtCase& c : cases) EXPECT_EQ(FilterExtension(filter, c.index), QString(c.ext)) << c.index;
}

TEST(IniReaderTest, SectionsAndKeysIgnoreLetterCase) {
  IniReader ini;
  // The text mixes \r\n and \n line endings and puts blanks around '='. Values come back trimmed.
  ini.LoadFromText("[Registry]\r\nProduct = Ostle \r\n[remote settings]\nDIAGNOSTICS=InspectOnly\n");
  EXPECT_EQ(QString("Ostle"), ini.Value("registry", "PRODUCT"));
  EXPECT_EQ(QString("InspectOnly"), ini.Value("REMOTE SETTINGS", "diagnostics"));
  EXPECT_EQ(QString("not found"), ini.Value("registry", "version_no", "not found"));
  EXPECT_FALSE(ini.HasSection("ports"));
}

TEST(IniReaderTest, AMissingFileLeavesTheReaderEmpty) {
  // Building the reader with a path loads it. A missing file leaves Loaded() false, and every
  // lookup returns its default.
  IniReader ini("/nonexistent/ostle6.ini");
  EXPECT_FALSE(ini.Loaded());
  EXPECT_EQ(QString("x"), ini.Value("registry", "product", "x"));
}
