// The file commands against a main window that records what it was asked: New, Open,
// a recent file, Save and Save As with their prompts, and what a failed open or save
// leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ConfigFile.h"
#include "FileCommands.h"
#include "Globals.h"
#include "MainWindowLink.h"
#include "MessageScript.h"
#include "NewPanel.h"
#include "classTPanel.h"

namespace {
// The caption after New, while the configuration has no file name yet.
const char* const kNewCaption = "New File - Ostle 6.23A";

// Unlike the fixture window in the file tests, this one also answers the new-configuration dialog:
// with AnswerOk it picks a two-loop Hochiki panel by setting the globals.
class TRecordingWindow : public IMainWindow {
 public:
  void HideMismatchReport() override {}
  void SetLoopCommandEnabled(int, bool) override {}
  void SetPrintActionsEnabled(bool) override {}
  bool AskNewConfiguration() override {
    ++DialogsShown;
    if (!AnswerOk) return false;
    PanelType = 2;
    ProtocolId = 2;  // Hochiki
    ProtocolVariant = 0;
    return true;
  }
  void EnableConfigurationCommands() override { CommandsEnabled = true; }
  void SetCaption(const QString& caption) override { Caption = caption; }
  void ShowFileHistory(const QStringList& captions) override { History = captions; }
  // It records the commit flag and whether a load was running at that moment, and requires
  // EditorState to be 255 then; SetUp sets it to 0, so the command itself must set 255 before it
  // shows the editor.
  void ShowGeneralEditor(bool commit) override {
    GeneralShown << commit;
    LoadingWhenShown << LoadingConfig;
    EXPECT_EQ(EditorState, 255);
  }

  bool AnswerOk = true;
  int DialogsShown = 0;
  bool CommandsEnabled = false;
  // It starts as the bare title, so an unchanged caption shows that SetCaption was never called.
  QString Caption = "Ostle 6.23A";
  QStringList History;
  QList<bool> GeneralShown;
  QList<bool> LoadingWhenShown;
};

class FileCommandsTest : public ::testing::Test {
 protected:
  // Each test starts with no model, an empty history, a one-loop Apollo selection and this window
  // linked.
  void SetUp() override {
    FreeCurrentPanel();
    ResetConfigurationState();
    FileHistory.Clear();
    EditorState = 0;
    CommsNetAddress = 1;
    PanelType = 1;
    ProtocolId = 0;
    ProtocolVariant = 0;
    MainWindowLink = &window;
  }
  void TearDown() override {
    // The window is a fixture member, so the link is cleared before the window is destroyed.
    MainWindowLink = nullptr;
    FreeCurrentPanel();
    ResetConfigurationState();
    FileHistory.Clear();
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // An unreadable file gives empty bytes, so byte comparisons fail instead of aborting the test.
  QByteArray Read(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A saved configuration file with the given project name and network address.
  void MakeFile(const QString& name, const char* project, uint8_t address = 1) {
    PanelType = 1;
    ProtocolId = 0;
    ProtocolVariant = 0;
    // The argument form of CreatePanel is used, so no dialog is involved; the model is freed again
    // at the end, so the test's own Open starts with none.
    ASSERT_TRUE(CreatePanel(PanelType, ProtocolId, ProtocolVariant));
    CurrentPanel->Settings.ProjectName = project;
    CurrentPanel->Settings.NetworkAddress = address;
    ASSERT_TRUE(SaveConfigFile(Path(name)));
    FreeCurrentPanel();
  }
  void Open(const QString& name) {
    // The dialog answer is queued before the command runs; MessageScript answers prompts in the
    // order they were expected.
    MessageScript::Current().ExpectFileDialog(Path(name));
    ASSERT_TRUE(OpenFileCommand());
  }

  QTemporaryDir dir;
  TRecordingWindow window;
};

TEST_F(FileCommandsTest, NewBuildsAnUnnamedConfigurationAndShowsTheGeneralEditor) {
  CommsNetAddress = 42;
  ASSERT_TRUE(NewFileCommand());
  EXPECT_EQ(window.DialogsShown, 1);
  ASSERT_NE(CurrentPanel, nullptr);
  EXPECT_EQ(CurrentPanel->Loops.Count(), 2);
  EXPECT_EQ(ProtocolName, "Hochiki");
  // The 42 set above is not used: after New, both the model's address and CommsNetAddress are 1.
  EXPECT_EQ(CurrentPanel->Settings.NetworkAddress, 1);
  EXPECT_EQ(CommsNetAddress, 1);
  EXPECT_TRUE(window.CommandsEnabled);
  EXPECT_FALSE(NoConfigLoaded);
  EXPECT_FALSE(HasFileName);
  EXPECT_FALSE(LoadingConfig);
  // The general editor is shown once, without commit.
  EXPECT_EQ(window.GeneralShown, QList<bool>{false});
  EXPECT_EQ(window.Caption, kNewCaption);

  // Save then asks for a name.
  MessageScript::Current().ExpectFileDialog(Path("first"));
  // An unnamed configuration makes Save show the dialog; the typed "first" is written as first.lyf
  // and becomes the file name.
  ASSERT_TRUE(SaveFileCommand());
  EXPECT_TRUE(QFileInfo::exists(Path("first.lyf")));
  EXPECT_EQ(CurrentFileName, Path("first.lyf"));
  EXPECT_EQ(window.Caption, "first.lyf - Ostle 6.23A");
}

TEST_F(FileCommandsTest, NewLeftWithoutOkChangesNothing) {
  window.AnswerOk = false;
  EXPECT_FALSE(NewFileCommand());
  EXPECT_EQ(CurrentPanel, nullptr);
  EXPECT_TRUE(NoConfigLoaded);
  EXPECT_FALSE(window.CommandsEnabled);
  EXPECT_EQ(window.Caption, "Ostle 6.23A");
  EXPECT_TRUE(window.GeneralShown.isEmpty());
}

TEST_F(FileCommandsTest, NewAfterAnOpenFileAsksToSaveAndDropsTheName) {
  MakeFile("site.lyf", "Site");
  Open("site.lyf");
  // Answering No skips saving site.lyf; New then drops the name, so the following Save shows the
  // dialog, and cancelling it makes Save fail.
  MessageScript::Current().ExpectExactly(kSaveOldFilePrompt, MsgType::Confirmation, mbYesNo, mrNo);
  ASSERT_TRUE(NewFileCommand());
  EXPECT_EQ(window.Caption, kNewCaption);
  EXPECT_FALSE(HasFileName);
  MessageScript::Current().ExpectFileDialog(std::nullopt);  // Save asks for a name
  EXPECT_FALSE(SaveFileCommand());
}

TEST_F(FileCommandsTest, OpenReadsTheFileAndTakesItsNameAndNetworkAddress) {
  MakeFile("North.lyf", "North", 7);
  Open("North.lyf");
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "North");
  EXPECT_EQ(CurrentFileName, Path("North.lyf"));
  EXPECT_TRUE(HasFileName);
  EXPECT_FALSE(NoConfigLoaded);
  EXPECT_FALSE(LoadingConfig);
  // The network address is taken from the file (7), not kept from SetUp's 1.
  EXPECT_EQ(CommsNetAddress, 7);
  EXPECT_TRUE(window.CommandsEnabled);
  EXPECT_EQ(window.Caption, "North.lyf - Ostle 6.23A");
  // A history caption is the 1-based position, four spaces, then the full path.
  EXPECT_EQ(window.History, QStringList{"1    " + Path("North.lyf")});
  // The editor is shown with commit, which is skipped while the load is still running.
  EXPECT_EQ(window.GeneralShown, QList<bool>{true});
  EXPECT_EQ(window.LoadingWhenShown, QList<bool>{true});

  // Save rewrites the same file; the list and the caption stay.
  CurrentPanel->Settings.ProjectName = "North 2";
  // The configuration has a name, so Save writes directly and no dialog is queued.
  ASSERT_TRUE(SaveFileCommand());
  EXPECT_TRUE(Read("North.lyf").contains("North 2"));
  EXPECT_EQ(window.History, QStringList{"1    " + Path("North.lyf")});
  EXPECT_EQ(window.Caption, "North.lyf - Ostle 6.23A");
}

// A file opened under an upper-case extension is saved with ".lyf" appended, so that the
// open dialog lists it; the configuration carries that name from then on and the file
// it was opened from is left as it was.
TEST_F(FileCommandsTest, SaveOfAFileOpenedAsUpperCaseLyfWritesItWithTheExtensionAppended) {
  MakeFile("site.lyf", "Site");
  ASSERT_TRUE(QFile::rename(Path("site.lyf"), Path("SITE.LYF")));
  const QByteArray opened = Read("SITE.LYF");
  Open("SITE.LYF");
  CurrentPanel->Settings.ProjectName = "Site 2";
  ASSERT_TRUE(SaveFileCommand());
  // The file that was opened keeps its original bytes.
  EXPECT_EQ(Read("SITE.LYF"), opened);
  EXPECT_TRUE(Read("SITE.LYF.lyf").contains("Site 2"));
  EXPECT_EQ(CurrentFileName, Path("SITE.LYF.lyf"));
  EXPECT_EQ(window.Caption, "SITE.LYF.lyf - Ostle 6.23A");
  EXPECT_EQ(window.History.value(0), "1    " + Path("SITE.LYF.lyf"));
}

TEST_F(FileCommandsTest, OpenCancelledChangesNothing) {
  MessageScript::Current().ExpectFileDialog(std::nullopt);
  EXPECT_FALSE(OpenFileCommand());
  EXPECT_TRUE(NoConfigLoaded);
  EXPECT_FALSE(LoadingConfig);
  EXPECT_EQ(window.Caption, "Ostle 6.23A");
}

TEST_F(FileCommandsTest, OpenAnsweredYesSavesTheOldConfigurationToItsOwnFileFirst) {
  MakeFile("old.lyf", "Old");
  MakeFile("new.lyf", "New");
  Open("old.lyf");
  CurrentPanel->Settings.ProjectName = "Old edited";
  // The prompt is answered first and then the dialog; Yes saves the edited old configuration to
  // old.lyf without asking for a name.
  MessageScript::Current().Expect(kSaveOldFilePrompt, mrYes).ExpectFileDialog(Path("new.lyf"));
  ASSERT_TRUE(OpenFileCommand());
  EXPECT_TRUE(Read("old.lyf").contains("Old edited"));
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "New");
  // The newly opened file takes first place and the old one moves to second.
  EXPECT_EQ(window.History, (QStringList{"1    " + Path("new.lyf"), "2    " + Path("old.lyf")}));
}

// A file that cannot be read leaves the configuration that was open, with its own
// name: a later Save writes that configuration's file, never the one that failed.
TEST_F(FileCommandsTest, AFailedOpenKeepsThePreviousConfigurationAndName) {
  MakeFile("good.lyf", "Good");
  Open("good.lyf");
  TLYPanel* const before = CurrentPanel;
  const QByteArray garbage = "this is not a configuration file";
  QFile bad(Path("bad.lyf"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(garbage);
  bad.close();

  // No declines saving good.lyf, the dialog picks bad.lyf, and the read error comes last.
  MessageScript::Current()
      .Expect(kSaveOldFilePrompt, mrNo)
      .ExpectFileDialog(Path("bad.lyf"))
      .ExpectContaining("cannot read this file");
  EXPECT_FALSE(OpenFileCommand());
  EXPECT_EQ(CurrentPanel, before);
  EXPECT_EQ(CurrentFileName, Path("good.lyf"));
  EXPECT_TRUE(HasFileName);
  EXPECT_FALSE(LoadingConfig);
  EXPECT_EQ(window.Caption, "good.lyf - Ostle 6.23A");
  EXPECT_EQ(window.History, QStringList{"1    " + Path("good.lyf")});

  CurrentPanel->Settings.ProjectName = "Good edited";
  ASSERT_TRUE(SaveFileCommand());
  // The failed file is never written: Save goes to good.lyf.
  EXPECT_EQ(Read("bad.lyf"), garbage);
  EXPECT_TRUE(Read("good.lyf").contains("Good edited"));
}

TEST_F(FileCommandsTest, AFailedFirstOpenLeavesNoConfiguration) {
  QFile bad(Path("bad.lyf"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("garbage");
  bad.close();
  // With no previous model there is no save prompt, so only the dialog and the error are expected.
  MessageScript::Current().ExpectFileDialog(Path("bad.lyf")).ExpectContaining("cannot read this file");
  EXPECT_FALSE(OpenFileCommand());
  EXPECT_EQ(CurrentPanel, nullptr);
  EXPECT_TRUE(NoConfigLoaded);
  EXPECT_FALSE(HasFileName);
  EXPECT_FALSE(LoadingConfig);
  EXPECT_FALSE(window.CommandsEnabled);
  EXPECT_TRUE(window.History.isEmpty());
}

struct SaveAsCase {
  const char* name;
  const char* chosen;   // as typed in the save dialog
  const char* written;  // the file that results
};
// Failure messages name the case instead of dumping its fields.
void PrintTo(const SaveAsCase& c, std::ostream* os) { *os << c.name; }

class SaveAsName : public FileCommandsTest, public ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsName, AppendsTheExtensionUnlessTheNameEndsInExactlyIt) {
  const SaveAsCase& c = GetParam();
  window.AnswerOk = true;
  // This goes through the window's dialog answered Ok, so it gives an unnamed Hochiki
  // configuration.
  ASSERT_TRUE(CreateNewConfiguration(true));
  MessageScript::Current().ExpectFileDialog(Path(c.chosen));
  ASSERT_TRUE(SaveFileAsCommand());
  // Only the one written file must exist in the folder, so no second copy under the typed name is
  // allowed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{c.written});
  EXPECT_EQ(CurrentFileName, Path(c.written));
  EXPECT_EQ(window.Caption, QString(c.written) + " - Ostle 6.23A");
  EXPECT_EQ(window.History, QStringList{"1    " + Path(c.written)});
}

// Only a name ending in lower-case ".lyf" is kept as typed; "HOCHIKI.LYF", "Site.Lyf" and
// "site.txt" all get ".lyf" appended.
INSTANTIATE_TEST_SUITE_P(Names, SaveAsName,
                         ::testing::Values(SaveAsCase{"Plain", "plan", "plan.lyf"},
                                           SaveAsCase{"LowerCase", "plan.lyf", "plan.lyf"},
                                           SaveAsCase{"UpperCase", "HOCHIKI.LYF", "HOCHIKI.LYF.lyf"},
                                           SaveAsCase{"MixedCase", "Site.Lyf", "Site.Lyf.lyf"},
                                           SaveAsCase{"OtherExtension", "site.txt", "site.txt.lyf"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommandsTest, SaveAsOverAnExistingFileAsksAndCancelKeepsEverything) {
  MakeFile("mine.lyf", "Mine");
  MakeFile("other.lyf", "Other");
  const QByteArray otherBefore = Read("other.lyf");
  Open("mine.lyf");
  CurrentPanel->Settings.ProjectName = "Mine edited";

  // The typed "other" becomes other.lyf, which exists, so the overwrite prompt follows; Cancel
  // makes Save As fail with nothing written and the name unchanged.
  MessageScript::Current()
      .ExpectFileDialog(Path("other"))
      .ExpectExactly(kOverwritePrompt, MsgType::Confirmation, mbOKCancel, mrCancel);
  EXPECT_FALSE(SaveFileAsCommand());
  EXPECT_EQ(Read("other.lyf"), otherBefore);
  EXPECT_EQ(CurrentFileName, Path("mine.lyf"));
  EXPECT_EQ(window.Caption, "mine.lyf - Ostle 6.23A");

  // Save still targets mine.lyf, because the cancelled Save As did not change the name.
  ASSERT_TRUE(SaveFileCommand());  // the previous file
  EXPECT_TRUE(Read("mine.lyf").contains("Mine edited"));
  EXPECT_EQ(Read("other.lyf"), otherBefore);

  // When OK is given at the overwrite prompt, the configuration takes the new name and the new
  // file goes to the top of the history.
  MessageScript::Current().ExpectFileDialog(Path("other.lyf")).Expect(kOverwritePrompt, mrOk);
  ASSERT_TRUE(SaveFileAsCommand());
  EXPECT_TRUE(Read("other.lyf").contains("Mine edited"));
  EXPECT_EQ(CurrentFileName, Path("other.lyf"));
  EXPECT_EQ(window.History, (QStringList{"1    " + Path("other.lyf"), "2    " + Path("mine.lyf")}));
}

TEST_F(FileCommandsTest, SaveAsCancelledChangesNothing) {
  ASSERT_TRUE(CreateNewConfiguration(true));
  MessageScript::Current().ExpectFileDialog(std::nullopt);
  EXPECT_FALSE(SaveFileAsCommand());
  EXPECT_FALSE(HasFileName);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A save that cannot be written says so and leaves the name and the list as they were.
TEST_F(FileCommandsTest, AFailedSaveKeepsTheNameAndTheList) {
  MakeFile("site.lyf", "Site");
  Open("site.lyf");
  // A folder with the file's name makes the write fail even though the overwrite prompt is
  // answered OK.
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.lyf"));  // a folder where the file should go

  MessageScript::Current()
      .ExpectFileDialog(Path("taken.lyf"))
      .Expect(kOverwritePrompt, mrOk)
      .ExpectContaining("The configuration could not be saved to " + Path("taken.lyf"));
  EXPECT_FALSE(SaveFileAsCommand());
  EXPECT_EQ(CurrentFileName, Path("site.lyf"));
  EXPECT_EQ(window.Caption, "site.lyf - Ostle 6.23A");
  EXPECT_EQ(window.History, QStringList{"1    " + Path("site.lyf")});

  // The same for Save under a name that can no longer be written.
  CurrentFileName = Path("taken.lyf");
  MessageScript::Current().ExpectContaining("The configuration could not be saved to");
  EXPECT_FALSE(SaveFileCommand());
  EXPECT_EQ(window.History, QStringList{"1    " + Path("site.lyf")});
}

TEST_F(FileCommandsTest, ARecentFileIsOpenedAndMovesToTheTop) {
  for (const char* n : {"a", "b", "c"}) MakeFile(QString(n) + ".lyf", n);
  for (const char* n : {"c", "b", "a"}) {
    // The save prompt is expected only once a configuration is loaded, which is from the second
    // open onward.
    if (!NoConfigLoaded) MessageScript::Current().Expect(kSaveOldFilePrompt, mrNo);
    Open(QString(n) + ".lyf");
  }
  MessageScript::Current().Expect(kSaveOldFilePrompt, mrNo);
  // After opening c, b and a, the history is a, b, c; entry 3 is c, which opens and moves to the
  // top, giving c, a, b.
  ASSERT_TRUE(OpenHistoryFile(3));
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "c");
  EXPECT_EQ(window.Caption, "c.lyf - Ostle 6.23A");
  EXPECT_EQ(FileHistory.Paths(), (QStringList{Path("c.lyf"), Path("a.lyf"), Path("b.lyf")}));
  EXPECT_EQ(window.GeneralShown.last(), true);
}

TEST_F(FileCommandsTest, ARemovedRecentFileWarnsAndStaysListed) {
  MakeFile("gone.lyf", "Gone");
  Open("gone.lyf");
  ASSERT_TRUE(QFile::remove(Path("gone.lyf")));
  // The text is compared exactly, including the leading spaces and the line break.
  MessageScript::Current().ExpectExactly(
      "               FILE REMOVED.\nThis recently-used file no longer exists.", MsgType::Warning,
      mbOK, mrOk);
  EXPECT_FALSE(OpenHistoryFile(1));
  EXPECT_EQ(FileHistory.Paths(), QStringList{Path("gone.lyf")});
  EXPECT_EQ(window.History, QStringList{"1    " + Path("gone.lyf")});
  // The configuration that was open stays loaded.
  EXPECT_NE(CurrentPanel, nullptr);
}

TEST_F(FileCommandsTest, ARefusedProtocolBuildsNothingAndClearsLoading) {
  // A main window whose start-up dialog chose a protocol that has no model.
  struct Odd : TRecordingWindow {
    bool AskNewConfiguration() override {
      PanelType = 1;
      ProtocolId = 9;
      ProtocolVariant = 0;
      return true;
    }
  } odd;
  MainWindowLink = &odd;
  CommsNetAddress = 12;
  MessageScript::Current().ExpectContaining("No configuration can be made");
  EXPECT_FALSE(NewFileCommand());
  EXPECT_EQ(CurrentPanel, nullptr);
  EXPECT_TRUE(NoConfigLoaded);
  EXPECT_FALSE(LoadingConfig);
  // The refused New leaves CommsNetAddress at 12, whereas a successful New sets it to 1.
  EXPECT_EQ(CommsNetAddress, 12);
  EXPECT_EQ(odd.Caption, "Ostle 6.23A");
}
}  // namespace
