// The general options editor: the fields it shows, the notes memo with its '~'
// convention, the panel details, and the active-loop choice.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

#include "ConfigFile.h"
#include "EditorsFixture.h"
#include "Setupform.h"

namespace {

// Each case pairs a stored notes string with the memo lines it must produce; the name becomes the
// test name through the instantiation lambda, so every name must be unique and a valid identifier.
struct NotesCase {
  const char* name;
  AnsiString notes;
  QStringList lines;
};

// A '~' ends each line, so anything after the last one is never shown: "a~b" gives only "a", "~~"
// gives two empty lines, and empty notes give no lines at all.
const NotesCase kNotes[] = {
    {"TwoLines", "a~b~", {"a", "b"}},
    {"TextAfterTheLastTildeIsNotShown", "a~b", {"a"}},
    {"TwoTildesGiveTwoEmptyLines", "~~", {"", ""}},
    {"EmptyLineBetween", "a~~b~", {"a", "", "b"}},
    {"EmptyNotes", "", {}},
    {"LongLineShownWhole", AnsiString(300, 'x') + "~", {QString(300, 'x')}},
};

class NotesShown : public EditorsFixture, public ::testing::WithParamInterface<NotesCase> {};

// The notes are written straight into the model and then read back through both NotesLines and the
// memo widget, so the parsing and the display are each checked.
TEST_P(NotesShown, EachTildeEndsAMemoLine) {
  CurrentPanel->Settings.Notes = GetParam().notes;
  // Setting EditorState to 255 before ShowGeneralEditor(false) makes the editor fill itself from
  // Settings again rather than keep what it last showed.
  EditorState = 255;
  ShowGeneralEditor(false);
  const QPlainTextEdit* memo = General().memNotes;
  QStringList shown;
  for (const AnsiString& line : General().NotesLines()) shown << ToQString(line);
  EXPECT_EQ(shown, GetParam().lines);
  // The memo joins the lines with '\n', so "a~~b~" must appear as "a\n\nb".
  EXPECT_EQ(memo->toPlainText(), GetParam().lines.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Notes, NotesShown, ::testing::ValuesIn(kNotes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The memo text reaches Settings only when the editor is left, here by switching to the zone text
// editor, and showing it again must split the stored notes back into the same text.
TEST_F(EditorsFixture, EditedNotesAreStoredWithATildeAfterEachLine) {
  struct Case {
    QString memo;
    AnsiString notes;
  } cases[] = {
      {"first\nsecond\nthird", "first~second~third~"},
      {"only", "only~"},
      {"", ""},
      {"a\n\nb", "a~~b~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memo.toStdString());
    ShowGeneralEditor(true);
    // Writing into the memo does not change Settings by itself; the next line, which leaves the
    // editor, is what stores it.
    General().memNotes->setPlainText(c.memo);
    ShowZoneTextEditor(true);
    // Every line, the last included, gets a trailing '~': "only" becomes "only~", "a\n\nb" becomes
    // "a~~b~", and an empty memo stays "" rather than "~".
    EXPECT_EQ(CurrentPanel->Settings.Notes, c.notes);
    // Shown again, the memo gives back the same lines.
    ShowGeneralEditor(true);
    EXPECT_EQ(General().memNotes->toPlainText(), c.memo);
  }
}

TEST_F(EditorsFixture, SiteDetailsShowTheModelsTextsWithinTheirLengths) {
  auto& s = CurrentPanel->Settings;
  s.ProjectNumber = "J-2001";
  s.ProjectName = "Mill Lane School";
  s.ServicePhoneNo = "01632 960000";
  s.SiteLocation = "Block C";
  EditorState = 255;
  ShowGeneralEditor(false);
  EXPECT_EQ(General().edtProjNo->text(), "J-2001");
  EXPECT_EQ(General().edtName->text(), "Mill Lane School");
  EXPECT_EQ(General().edtServiceNo->text(), "01632 960000");
  EXPECT_EQ(General().edtLocation->text(), "Block C");
  // The maximum lengths are 20, 40, 40 and 80 characters; the long-text test below relies on these
  // limits.
  EXPECT_EQ(General().edtProjNo->maxLength(), 20);
  EXPECT_EQ(General().edtName->maxLength(), 40);
  EXPECT_EQ(General().edtServiceNo->maxLength(), 40);
  EXPECT_EQ(General().edtLocation->maxLength(), 80);
  // The protocol and network-address labels come from the fixture's default panel, not from the
  // texts set above.
  EXPECT_EQ(General().lblProtocol->text(), "Apollo");
  EXPECT_EQ(General().lblNetAddr->text(), "1");
}

TEST_F(EditorsFixture, PanelSoftwareShowsNoPanelLinkUntilANumberIsKnown) {
  // Before any software version has been set, the label reads "no panel link".
  EXPECT_EQ(General().lblPanelID->text(), "no panel link");
  // The version {834, 'B'} is shown as the number and the letter joined by a hyphen, "834-B".
  CurrentPanel->Settings.SoftwareVersion = {834, 'B'};
  CurrentPanel->Settings.NetworkAddress = 17;
  EditorState = 255;
  ShowGeneralEditor(false);
  EXPECT_EQ(General().lblPanelID->text(), "834-B");
  EXPECT_EQ(General().lblNetAddr->text(), "17");
}

// Panel types 1, 2 and 3 give 1, 2 and 5 loops; the spin box runs from 1 up to the loop count and
// starts at the maximum.
TEST_F(EditorsFixture, ActiveLoopSpinFollowsThePanelsLoops) {
  struct Case {
    int panelType;
    int loops;
  } cases[] = {{1, 1}, {2, 2}, {3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    NewConfiguration(c.panelType, LoopProtocols::Hochiki);
    const QSpinBox* spin = General().editActiveLoops;
    EXPECT_EQ(General().lblMaxLoops->text(), QString::number(c.loops));
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), c.loops);
    EXPECT_EQ(spin->value(), c.loops);
    // With one loop there is nothing to choose, so the spin box is read-only; with more it can be
    // edited.
    EXPECT_EQ(spin->isReadOnly(), c.loops == 1);
    EXPECT_FALSE(spin->isVisibleTo(&General()));
    EXPECT_EQ(General().lblProtocol->text(), "Hochiki");
  }
}

TEST_F(EditorsFixture, ActiveLoopsEnableTheLoopMenuItemsOnly) {
  NewConfiguration(3, LoopProtocols::Apollo);
  for (QToolButton* b : window_->butLoops) ASSERT_TRUE(b->isEnabled());
  // Setting the value updates ActiveLoops at once, without the editor being left.
  General().editActiveLoops->setValue(2);
  EXPECT_EQ(ActiveLoops, 2);
  // With 2 active loops only the menu items for loops 1 and 2 stay enabled, while the five toolbar
  // buttons stay as they were.
  const bool expected[] = {true, true, false, false, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(window_->LoopItems[i]->isEnabled(), expected[i]) << "Loop " << i + 1;
    EXPECT_TRUE(window_->butLoops[i]->isEnabled()) << "the toolbar is not touched";
  }
  General().editActiveLoops->setValue(5);
  for (QAction* item : window_->LoopItems) EXPECT_TRUE(item->isEnabled());
}

TEST_F(EditorsFixture, FieldsRefuseWhatTheFileCannotGiveBack) {
  // A ';' would end the text when the file is read back; '~' would split a note line.
  // The engineer is told why a key did nothing.
  QStringList reasons;
  // Each refusal is recorded as "objectName: reason", so the checks below can tell which field
  // refused a character.
  QObject::connect(&General(), &TfrmGenSetup::CharacterRefused,
                   [&](QWidget* field, const QString& reason) { reasons << field->objectName() + ": " + reason; });
  QLineEdit* name = General().edtName;
  name->setFocus();
  // Typing "Smith; Jones" drops only the ';', and one refusal is reported.
  QTest::keyClicks(name, "Smith; Jones");
  EXPECT_EQ(name->text(), "Smith Jones");
  ASSERT_EQ(reasons.size(), 1);
  EXPECT_EQ(reasons[0], "edtName: \";\" cannot be used here: the configuration file would end the text at it.");
  // A pasted text with a '~', a ';' and a euro sign loses all three characters but raises a single
  // new refusal, so the count goes from 1 to 2.
  General().memNotes->setPlainText(QString::fromUtf8("left~right; \u20ac10\nnext"));
  EXPECT_EQ(General().memNotes->toPlainText(), "leftright 10\nnext");
  EXPECT_EQ(reasons.size(), 2);
  EXPECT_TRUE(reasons.last().startsWith("memNotes: ")) << reasons.last().toStdString();
  ShowZoneTextEditor(true);
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Smith Jones");
  // The memo's two lines are stored with a '~' after each, giving "leftright 10~next~".
  EXPECT_EQ(CurrentPanel->Settings.Notes, "leftright 10~next~");
}

// A file or a panel may hold site texts longer than their fields and notes text after
// the last '~': visiting the general options and leaving them changes nothing of it,
// and only a field the engineer edits is written back.
TEST_F(EditorsFixture, GeneralOptionsVisitedAndLeftKeepLongTextsByteForByte) {
  TLYPanel::TPanelSettings& s = CurrentPanel->Settings;
  // The trailing comments give each text's length against its field's limit: 26 characters for a
  // field that takes 20.
  s.ProjectNumber = "PRJ-2026-000123-NORTH-WING";                                   // 26 of 20
  s.ProjectName = "Northern General Hospital Trust, Estates and Facilities Dept";   // 60 of 40
  s.ServicePhoneNo = "+44 (0)1632 960000 extension 4471, out of hours 4472";      // 52 of 40
  s.SiteLocation = QByteArray(95, 'L');                                              // 95 of 80
  s.Notes = "first line~second line~kept after the last separator";
  EditorState = 255;  // shown afresh, as after a receive
  ShowGeneralEditor(false);
  // The configuration is saved while the long texts are still whole; NewConfiguration then clears
  // the model, so what follows reads only what the file holds.
  const QString opened = tables_->Folder->File("long.lyf");
  ASSERT_TRUE(SaveConfigFile(opened));
  NewConfiguration(1, LoopProtocols::Hochiki);

  ASSERT_TRUE(OpenAsOpenDoes(opened));
  // The name field is cut to its 40-character limit, while the model keeps all 60 characters.
  EXPECT_EQ(General().edtName->text().size(), 40) << "the field shows what it can";
  // Going to the zone text, then the general options, then the outputs both enters and leaves the
  // general editor once, which is where an unedited field could overwrite a stored text.
  window_->ZoneText1->trigger();
  window_->GeneralOptions1->trigger();
  window_->Outputs1->trigger();
  const QString saved = tables_->Folder->File("again.lyf");
  ASSERT_TRUE(SaveConfigFile(saved));
  // The file saved after the visit must match the opened file byte for byte.
  EXPECT_EQ(FileBytes(saved), FileBytes(opened));

  // An edited field is written back as the engineer left it; the others stay whole.
  window_->GeneralOptions1->trigger();
  General().edtLocation->setFocus();
  General().edtLocation->selectAll();
  // keyClicks replaces the selected 95 characters, so the location is exactly "Block C".
  QTest::keyClicks(General().edtLocation, "Block C");
  window_->ZoneText1->trigger();
  EXPECT_EQ(CurrentPanel->Settings.SiteLocation, "Block C");
  EXPECT_EQ(CurrentPanel->Settings.ProjectName, "Northern General Hospital Trust, Estates and Facilities Dept");
  EXPECT_EQ(CurrentPanel->Settings.Notes, "first line~second line~kept after the last separator");
}

// Tab leaves the notes like any other field instead of typing a tab into them.
TEST_F(EditorsFixture, TabInTheNotesMovesOn) {
  // The window must be shown for the memo to take focus and receive the key.
  window_->show();
  General().memNotes->setFocus();
  QTest::keyClick(General().memNotes, Qt::Key_Tab);
  EXPECT_EQ(General().memNotes->toPlainText(), "");
  // tabChangesFocus is why the Tab key leaves the memo empty instead of typing a tab into it.
  EXPECT_TRUE(General().memNotes->tabChangesFocus());
}

TEST_F(EditorsFixture, TheModelAsksTheMainWindowForTheFields) {
  // The fields are set and read back through MainWindowLink, and each of the five must come back
  // unchanged, the notes list included.
  TGeneralOptionsFields f{"1", "Name", "Tel", "Here", {"n1", "n2"}};
  MainWindowLink->SetGeneralOptionsFields(f);
  const auto back = MainWindowLink->GeneralOptionsFields();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->ProjectNumber, "1");
  EXPECT_EQ(back->ProjectName, "Name");
  EXPECT_EQ(back->ServicePhoneNo, "Tel");
  EXPECT_EQ(back->SiteLocation, "Here");
  EXPECT_EQ(back->NotesLines, (QList<AnsiString>{"n1", "n2"}));
  // The hook of the file commands shows the editor afresh.
  ShowZoneTextEditor(true);
  CurrentPanel->Settings.ProjectName = "Opened";
  // With EditorState at 255 the hook reloads from Settings, so the new project name appears in the
  // editor.
  EditorState = 255;
  MainWindowLink->ShowGeneralEditor(true);
  EXPECT_EQ(General().edtName->text(), "Opened");
  // Only the general options frame is visible after the hook runs; the zone text editor shown
  // before is hidden again.
  EXPECT_EQ(VisibleFrames(), QStringList{"frmGenSetup1"});
}
