// The save question "Do you want to save the old file?" of New, Open, a recent file and
// the close, answered as the engineer answers it, with keys and the mouse in the main
// window. A Yes whose save did not happen (the save failed past a file-size limit, its
// Save As was cancelled, or its overwrite question answered Cancel) stops there: the
// configuration stays open with its edits, the window stays (and with it the print
// preview), no file on disk changes, and the engineer can still save the edits. No, and a
// Yes whose save was made, go on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <sys/resource.h>

#include "CellTyping.h"
#include "ConfigFile.h"
#include "ConfigurationFile.h"
#include "CustPreview.h"
#include "Database.h"
#include "DatabaseCopies.h"
#include "FileCommands.h"
#include "Globals.h"
#include "GridCells.h"
#include "Main.h"
#include "MessageScript.h"
#include "Printer.h"
#include "QtPrinters.h"
#include "Setupform.h"
#include "Startup.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "Tovancomms.h"
#include "WaitFor.h"
#include "Zoneframe.h"
#include "classTPanel.h"

namespace {
const QString kSaveQuestion = QStringLiteral("Do you want to save the old file?");
const QString kOverwriteQuestion = QStringLiteral("A file of this name already exists.\nOK to overwrite it?");

enum class Command { New, Open, RecentFile, Close };

enum class Answer {
  SaveFails,         // Yes; the configuration's own file cannot be written (a file-size limit)
  SaveAsCancelled,   // Yes on a configuration without a name; its Save As cancelled
  OverwriteRefused,  // Yes on a configuration without a name; Save As onto another file, Cancel to overwriting it
  No,
  YesSaved,          // Yes; the configuration's own file is written
};

struct SaveQuestionCase {
  const char* name;
  Command command;
  Answer answer;
};

void PrintTo(const SaveQuestionCase& c, std::ostream* os) { *os << c.name; }

bool SaveDidNotHappen(Answer a) {
  return a == Answer::SaveFails || a == Answer::SaveAsCancelled || a == Answer::OverwriteRefused;
}
// The answers given to a configuration opened from a file; the others to a new one.
bool OnAFileOfItsOwn(Answer a) { return a != Answer::SaveAsCancelled && a != Answer::OverwriteRefused; }

// What the engineer typed into the configuration before the command.
const char* const kTypedName = "Harbour edited";
const char* const kTypedZoneText = "Boiler House";
const QString kZoneTextField = QStringLiteral("Description");  // zone 1's, in the first row
// Lines of 100 characters in the notes pasted before a save past a file-size limit.
constexpr int kLongNotesLines = 8000;

// What the window held before the command.
struct Before {
  TLYPanel* panel = nullptr;
  QString caption;
  QString fileName;
  QStringList history;
  QMap<QString, QByteArray> disk;
};

class SaveQuestion : public ::testing::TestWithParam<SaveQuestionCase> {
 protected:
  void SetUp() override {
    // A death test's child hears none of the test's events, one of which installs the script.
    MessageScript::Install();
    folder.CopyShippedFiles();
    ASSERT_TRUE(QDir(folder.Path()).mkdir("sites"));
    FileHistory.Clear();
    EditorState = 0;
    SetPrinterListSource([] { return QStringList{"Office Laser"}; });
    program.Start();
    program.context->CreateReportWindows();
    WriteSite(harbour, "Harbour");
    WriteSite(other, "Other");
    // Other.lyf was worked on in an earlier session.
    FileHistory.Update(other);
    window->ShowFileHistory(FileHistory.Captions());
  }
  void TearDown() override {
    if (frmCustPreview) frmCustPreview->close();
    if (window) {
      NoConfigLoaded = true;  // no save question on the way out
      window->close();
    }
    program.Stop();
    SetPrinterListSource({});
  }

  static void WriteSite(const QString& path, const char* projectName) {
    TLYPanel model(PanelTypes::OneLoop, LoopProtocols::Apollo);
    model.Settings.ProjectName = projectName;
    WriteConfigurationFile(path, model, LoopProtocols::Apollo);
  }

  // Runs answer once the start-up dialog is up and on the screen (a click into a window the
  // display server has not shown yet goes nowhere); the poll goes with the window.
  QTimer* WhenStartupShown(std::function<void()> answer) {
    auto* poll = new QTimer(window);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
      if (!frmStartup->isVisible() || !frmStartup->windowHandle() || !frmStartup->windowHandle()->isExposed()) return;
      poll->stop();
      answer();
    });
    poll->start();
    return poll;
  }

  // A key pressed where the keyboard is, in the main window.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(window);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, key, modifiers);
  }

  // The program comes up, and the start-up dialog is answered with the mouse: Harbour.lyf
  // opened, or a new configuration. The engineer then types a project name and a zone
  // text, which stays in the zone-text grid, and (for the close) opens the print preview.
  void StartAndEdit(bool onAFile, bool withPreview, bool longNotes) {
    WhenStartupShown([onAFile] {
      QTest::mouseClick(onAFile ? frmStartup->rbxOpen : frmStartup->rbxNew, Qt::LeftButton);
      QTest::mouseClick(frmStartup->butOk, Qt::LeftButton);
    });
    if (onAFile) MessageScript::Current().ExpectFileDialog(harbour);
    window->show();
    ASSERT_TRUE(WaitFor([] { return CurrentPanel != nullptr; }, 5000));
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(WaitForWindowActive(window));

    QLineEdit* name = window->GeneralEditor().edtName;
    ASSERT_TRUE(name->isVisible());
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(name, kTypedName);
    if (longNotes) {
      // Pasted notes make the configuration's file larger than any working table, so a
      // file-size limit can fall between them.
      QStringList lines;
      for (int i = 0; i < kLongNotesLines; ++i) lines << QString(99, QChar('a' + i % 26));
      QGuiApplication::clipboard()->setText(lines.join('\n'));
      QTest::mouseClick(window->GeneralEditor().memNotes->viewport(), Qt::LeftButton);
      QTest::keyClick(window->GeneralEditor().memNotes, Qt::Key_V, Qt::ControlModifier);
      ASSERT_EQ(window->GeneralEditor().memNotes->blockCount(), kLongNotesLines);
    }
    Press(Qt::Key_F7);  // the zone texts
    QTableView* grid = window->ZoneTextEditor().grdZone;
    ASSERT_TRUE(grid->isVisible());
    QWidget* cell = TypeIntoCell(grid, GridCell(grid, 0, kZoneTextField), kTypedZoneText);
    ASSERT_NE(cell, nullptr);
    QTest::keyClick(cell, Qt::Key_Return);
    // The grid stores the cell once the event loop has run.
    ASSERT_TRUE(WaitFor([&] { return GridText(grid, 0, kZoneTextField) == kTypedZoneText; }));

    if (withPreview) {
      QTest::mouseClick(window->butPreview, Qt::LeftButton);
      ASSERT_TRUE(frmCustPreview->isVisible());
    }
  }

  QMap<QString, QByteArray> SitesOnDisk() const {
    QMap<QString, QByteArray> files;
    const QDir dir(folder.File("sites"));
    for (const QString& n : dir.entryList(QDir::Files)) {
      QFile f(dir.filePath(n));
      files[n] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
  }

  // The project name and zone 1's text of a file on disk, as the reader reads them.
  QStringList EditsIn(const QString& path) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"<no file>"};
    const TReadFile back = ReadConfigBytes(f.readAll(), nullptr, 1);
    if (!back.Error.isEmpty()) return {back.Error};
    return {ToQString(back.Model.Panel->Settings.ProjectName), ToQString(*back.Model.Panel->Zones.Item(1)).trimmed()};
  }

  // The messages the case brings, in order.
  QStringList ScriptTheAnswer(Answer a) const {
    MessageScript& script = MessageScript::Current();
    switch (a) {
      case Answer::SaveFails: {
        const QString error =
            "The configuration could not be saved to " + harbour + ":\nFile too large\nThe file was not changed.";
        script.ExpectExactly(kSaveQuestion, MsgType::Confirmation, mbYesNo, mrYes)
            .ExpectExactly(error, MsgType::Error, mbOK, mrOk);
        return {kSaveQuestion, error};
      }
      case Answer::SaveAsCancelled:
        script.ExpectExactly(kSaveQuestion, MsgType::Confirmation, mbYesNo, mrYes).ExpectFileDialog(std::nullopt);
        return {kSaveQuestion};
      case Answer::OverwriteRefused:
        script.ExpectExactly(kSaveQuestion, MsgType::Confirmation, mbYesNo, mrYes)
            .ExpectFileDialog(other)
            .ExpectExactly(kOverwriteQuestion, MsgType::Confirmation, mbOKCancel, mrCancel);
        return {kSaveQuestion, kOverwriteQuestion};
      case Answer::No:
        script.ExpectExactly(kSaveQuestion, MsgType::Confirmation, mbYesNo, mrNo);
        return {kSaveQuestion};
      case Answer::YesSaved:
        script.ExpectExactly(kSaveQuestion, MsgType::Confirmation, mbYesNo, mrYes);
        return {kSaveQuestion};
    }
    return {};
  }

  // File > Exit with the keys: Alt+F, then X in the menu.
  QString ExitWithKeys() {
    Press(Qt::Key_F, Qt::AltModifier);
    QWidget* fileMenu = QApplication::activePopupWidget();
    if (!fileMenu) return "Alt+F opened no menu";
    QTest::keyClick(fileMenu, Qt::Key_X);
    return {};
  }

  // The command with its keys; for a command that goes on, its own dialog is answered
  // (the start-up dialog with OK, the open dialog with Other.lyf).
  QStringList Give(const SaveQuestionCase& c, bool& startupShown) {
    QStringList faults;
    const bool goesOn = !SaveDidNotHappen(c.answer);
    switch (c.command) {
      case Command::New: {
        QTimer* poll = WhenStartupShown([&startupShown, goesOn] {
          startupShown = true;
          if (!goesOn) return QTest::mouseClick(frmStartup->butCancel, Qt::LeftButton);
          QTest::mouseClick(frmStartup->rbxNew, Qt::LeftButton);
          QTest::mouseClick(frmStartup->butOk, Qt::LeftButton);
        });
        Press(Qt::Key_N, Qt::ControlModifier);
        delete poll;
        break;
      }
      case Command::Open:
        if (goesOn) MessageScript::Current().ExpectFileDialog(other);
        Press(Qt::Key_O, Qt::ControlModifier);
        break;
      case Command::RecentFile: {
        const int position = int(FileHistory.Paths().indexOf(other)) + 1;
        if (position < 1) return {"Other.lyf is not in the recent list"};
        Press(Qt::Key(Qt::Key_0 + position), Qt::ControlModifier);
        break;
      }
      case Command::Close:
        if (const QString fault = ExitWithKeys(); !fault.isEmpty()) faults << fault;
        break;
    }
    return faults;
  }

  // Gives the command and says what the engineer finds wrong afterwards (nothing: an
  // empty list). A save past the file-size limit is made between setLimit and
  // liftLimit, which may be left empty.
  QStringList Act(const SaveQuestionCase& c, const std::function<void()>& setLimit = {},
                  const std::function<void()>& liftLimit = {}) {
    QStringList faults;
    auto check = [&](bool ok, const QString& fault) {
      if (!ok) faults << fault;
    };
    const bool stops = SaveDidNotHappen(c.answer);
    const Before before{CurrentPanel, window->windowTitle(), CurrentFileName, FileHistory.Captions(), SitesOnDisk()};
    const QStringList expected = ScriptTheAnswer(c.answer);
    // What the command brings, of all the test has seen.
    const qsizetype messagesBefore = MessageScript::Current().SeenRequests().size();
    const qsizetype fileDialogsBefore = MessageScript::Current().SeenFileDialogs().size();
    auto messagesFrom = [](qsizetype first) {
      QStringList texts;
      for (const MessageRequest& r : MessageScript::Current().SeenRequests().mid(first)) texts << r.text;
      return texts;
    };
    auto messages = [&] { return messagesFrom(messagesBefore); };

    bool startupShown = false;
    if (setLimit) setLimit();
    faults << Give(c, startupShown);
    if (liftLimit) liftLimit();

    check(messages() == expected, "messages: " + messages().join(" | ") + "; expected: " + expected.join(" | "));
    const bool saveAs = c.answer == Answer::SaveAsCancelled || c.answer == Answer::OverwriteRefused;
    const bool openDialog = c.command == Command::Open && !stops;
    const qsizetype fileDialogs = MessageScript::Current().SeenFileDialogs().size() - fileDialogsBefore;
    check(fileDialogs == int(saveAs) + int(openDialog), QStringLiteral("%1 file dialogs").arg(fileDialogs));

    if (stops) {
      // Nothing went on: the configuration as it was, with its edits, in the window.
      check(!startupShown, "the start-up dialog came up");
      check(window->isVisible(), "the main window is gone");
      check(CurrentPanel == before.panel, "the configuration was replaced");
      if (CurrentPanel) check(ToQString(CurrentPanel->Settings.ProjectName) == kTypedName, "the typed project name is gone");
      check(EditorState == EditorNumbers::ZoneText && window->ZoneTextEditor().isVisible(), "the zone texts are not shown");
      QTableView* grid = window->ZoneTextEditor().grdZone;
      check(GridText(grid, 0, kZoneTextField).trimmed() == kTypedZoneText,
            "the zone-text grid shows \"" + GridText(grid, 0, kZoneTextField) + '"');
      check(window->windowTitle() == before.caption, "caption " + window->windowTitle());
      check(CurrentFileName == before.fileName && HasFileName == OnAFileOfItsOwn(c.answer),
            "file name " + CurrentFileName);
      check(FileHistory.Captions() == before.history, "recent files " + FileHistory.Captions().join(" | "));
      check(SitesOnDisk() == before.disk, "the files on disk changed: " + SitesOnDisk().keys().join(", "));
      if (c.command == Command::Close) {
        check(frmCustPreview && frmCustPreview->isVisible(), "the print preview closed");
        check(Comms != nullptr && WorkingTables != nullptr, "the close freed the program's parts");
      }

      // The engineer saves the edits after all.
      const qsizetype messagesAtSave = MessageScript::Current().SeenRequests().size();
      if (!OnAFileOfItsOwn(c.answer)) MessageScript::Current().ExpectFileDialog(folder.File("sites/Kept"));
      Press(Qt::Key_S, Qt::ControlModifier);
      const QString kept = OnAFileOfItsOwn(c.answer) ? harbour : folder.File("sites/Kept.lyf");
      check(EditsIn(kept) == QStringList({kTypedName, kTypedZoneText}), "saved afterwards: " + EditsIn(kept).join(" | "));
      check(messagesFrom(messagesAtSave).isEmpty(), "messages: " + messagesFrom(messagesAtSave).join(" | "));

      // A close asks again, and No now ends the program.
      if (c.command == Command::Close) {
        MessageScript::Current().ExpectExactly(kSaveQuestion, MsgType::Confirmation, mbYesNo, mrNo);
        if (const QString fault = ExitWithKeys(); !fault.isEmpty()) faults << fault;
        check(messagesFrom(messagesAtSave) == QStringList{kSaveQuestion},
              "messages at the second close: " + messagesFrom(messagesAtSave).join(" | "));
        check(!window->isVisible() && CurrentPanel == nullptr, "the second close did not end the program");
      }
      return faults;
    }

    // The command went on.
    QMap<QString, QByteArray> disk = before.disk;
    if (c.answer == Answer::YesSaved) {
      check(EditsIn(harbour) == QStringList({kTypedName, kTypedZoneText}), "saved: " + EditsIn(harbour).join(" | "));
      disk[QStringLiteral("Harbour.lyf")] = SitesOnDisk().value(QStringLiteral("Harbour.lyf"));
    }
    check(SitesOnDisk() == disk, "other files on disk changed");
    switch (c.command) {
      case Command::New:
        check(startupShown, "no start-up dialog");
        check(window->windowTitle() == "New File - Ostle 6.23A", "caption " + window->windowTitle());
        check(CurrentPanel && CurrentPanel->Settings.ProjectName.isEmpty() && !HasFileName, "no new configuration");
        break;
      case Command::Open:
      case Command::RecentFile:
        check(CurrentPanel && ToQString(CurrentPanel->Settings.ProjectName) == "Other", "Other.lyf was not opened");
        check(window->windowTitle() == FileCaption(other), "caption " + window->windowTitle());
        break;
      case Command::Close:
        check(!window->isVisible(), "the main window stays");
        check(frmCustPreview && !frmCustPreview->isVisible(), "the print preview stays");
        check(CurrentPanel == nullptr && Comms == nullptr, "the program did not end");
        break;
    }
    return faults;
  }

  // Act with the configuration's own file past a file-size limit, in a child process of
  // its own (the limit is the process's), which says "lived on" when nothing is wrong.
  [[noreturn]] void ActUnderAFileSizeLimit(const SaveQuestionCase& c) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    QStringList faults;
    const QStringList found = Act(
        c,
        [&] {
          // Above every file of the program folder (the working tables are written on
          // the way), below the configuration's file with its notes.
          qint64 largest = 0;
          QDirIterator files(folder.Path(), QDir::Files, QDirIterator::Subdirectories);
          while (files.hasNext()) largest = std::max(largest, QFileInfo(files.next()).size());
          limit.rlim_cur = rlim_t(largest + 64 * 1024);
          if (qint64(limit.rlim_cur) >= qint64(kLongNotesLines) * 100)
            faults << QStringLiteral("a working table of %1 bytes is larger than the notes").arg(largest);
          if (setrlimit(RLIMIT_FSIZE, &limit) != 0) faults << "the limit could not be set";
        },
        [&] {
          limit.rlim_cur = unlimited;
          if (setrlimit(RLIMIT_FSIZE, &limit) != 0) faults << "the limit could not be lifted";
        });
    faults << found;
    std::fprintf(stderr, "%s\n", faults.isEmpty() ? "lived on" : qPrintable(faults.join('\n')));
    std::fflush(stderr);
    std::_Exit(faults.isEmpty() ? 0 : 1);
  }

  TempProgramFolder folder;
  TestProgram program;
  TfrmMain*& window = program.window;
  const QString harbour = folder.File("sites/Harbour.lyf");
  const QString other = folder.File("sites/Other.lyf");
};

TEST_P(SaveQuestion, OnlyNoOrASaveMadeLetsTheConfigurationGo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, without the parent's threads
  const SaveQuestionCase& c = GetParam();
  StartAndEdit(OnAFileOfItsOwn(c.answer), c.command == Command::Close, c.answer == Answer::SaveFails);
  if (HasFatalFailure()) return;
  if (c.answer == Answer::SaveFails) {
    EXPECT_EXIT(ActUnderAFileSizeLimit(c), ::testing::ExitedWithCode(0), "lived on");
  } else {
    const QStringList faults = Act(c);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  }
}

const SaveQuestionCase kCases[] = {
    {"NewSaveFails", Command::New, Answer::SaveFails},
    {"NewSaveAsCancelled", Command::New, Answer::SaveAsCancelled},
    {"NewOverwriteRefused", Command::New, Answer::OverwriteRefused},
    {"NewNo", Command::New, Answer::No},
    {"NewYesSaved", Command::New, Answer::YesSaved},
    {"OpenSaveFails", Command::Open, Answer::SaveFails},
    {"OpenSaveAsCancelled", Command::Open, Answer::SaveAsCancelled},
    {"OpenOverwriteRefused", Command::Open, Answer::OverwriteRefused},
    {"OpenNo", Command::Open, Answer::No},
    {"OpenYesSaved", Command::Open, Answer::YesSaved},
    {"RecentFileSaveFails", Command::RecentFile, Answer::SaveFails},
    {"RecentFileSaveAsCancelled", Command::RecentFile, Answer::SaveAsCancelled},
    {"RecentFileOverwriteRefused", Command::RecentFile, Answer::OverwriteRefused},
    {"RecentFileNo", Command::RecentFile, Answer::No},
    {"RecentFileYesSaved", Command::RecentFile, Answer::YesSaved},
    {"CloseSaveFails", Command::Close, Answer::SaveFails},
    {"CloseSaveAsCancelled", Command::Close, Answer::SaveAsCancelled},
    {"CloseOverwriteRefused", Command::Close, Answer::OverwriteRefused},
    {"CloseNo", Command::Close, Answer::No},
    {"CloseYesSaved", Command::Close, Answer::YesSaved},
};

INSTANTIATE_TEST_SUITE_P(EveryCommand, SaveQuestion, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
