// The Paste button across loops, and the outputs editor's protocol-dependent columns.
#include <QToolButton>

#include "EditorsFixture.h"
#include "MessageScript.h"
#include "TableModel.h"
#include "WorkingTableAccess.h"

namespace {

class PasteButton : public EditorsFixture {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    NewConfiguration(3, LoopProtocols::Apollo);
  }
  // Whether the Paste button is enabled in the editor of each loop 0 to 5.
  QList<bool> EnabledByLoop() {
    QList<bool> enabled;
    for (uint8_t loop = 0; loop <= 5; ++loop) {
      ShowLoopEditor(loop, true);
      enabled << window_->butPaste->isEnabled();
    }
    return enabled;
  }
};

TEST_F(PasteButton, DisabledUntilTheFirstCutOrCopy) {
  EXPECT_EQ(EnabledByLoop(), (QList<bool>{false, false, false, false, false, false}));
}

TEST_F(PasteButton, DevicesOfLoopsOneToFivePasteOnlyThere) {
  for (QAction* command : {window_->CopyDevice, window_->CutDevice}) {
    SCOPED_TRACE(command->objectName().toStdString());
    ShowLoopEditor(2, true);
    command->trigger();
    EXPECT_TRUE(window_->butPaste->isEnabled());
    EXPECT_FALSE(CopyBufferEmpty);
    EXPECT_FALSE(CopiedFromPeripheralLoop);
    EXPECT_EQ(EnabledByLoop(), (QList<bool>{false, true, true, true, true, true}));
  }
}

TEST_F(PasteButton, DevicesOfThePeripheralLoopPasteOnlyThere) {
  ShowLoopEditor(0, true);
  window_->CopyDevice->trigger();
  EXPECT_TRUE(CopiedFromPeripheralLoop);
  EXPECT_EQ(EnabledByLoop(), (QList<bool>{true, false, false, false, false, false}));
}

TEST_F(PasteButton, CopyOutsideTheLoopEditorOnlyWarns) {
  ShowZoneTextEditor(true);
  MessageScript::Current().Expect(
      "You can only use Cut, Copy and Paste\non loop address and device details within\na Loop Editor.");
  window_->CopyDevice->trigger();
  EXPECT_TRUE(CopyBufferEmpty);
  EXPECT_FALSE(window_->butPaste->isEnabled());
}

struct ColumnsCase {
  const char* name;
  int panelType;
  TLpProtocolDetails protocol;
  bool levelMode;
  bool sounder;
};

const ColumnsCase kColumns[] = {
    {"Apollo", 2, LoopProtocols::Apollo, true, false},
    {"Protocol5", 3, LoopProtocols::Maltrex, true, false},
    {"Protocol5Brennic", 1, LoopProtocols::Brennic, true, false},
    {"Hochiki", 2, LoopProtocols::Hochiki, false, true},
    {"Nittan", 2, LoopProtocols::Nittan, false, false},
};

class OutputsColumns : public EditorsFixture, public ::testing::WithParamInterface<ColumnsCase> {
 protected:
  void ExpectColumns(bool levelMode, bool sounder) {
    const TTableModel& grid = window_->DataSource(EditorNumbers::Outputs);
    EXPECT_EQ(grid.ColumnOfField("Level") >= 0, levelMode);
    EXPECT_EQ(grid.ColumnOfField("Mode") >= 0, levelMode);
    EXPECT_EQ(grid.ColumnOfField("Sounder Vol") >= 0, sounder);
    EXPECT_EQ(grid.ColumnOfField("Sounder Freq") >= 0, sounder);
    EXPECT_GE(grid.ColumnOfField("Pattern"), 0);
  }
};

TEST_P(OutputsColumns, ChosenByTheLoopProtocol) {
  const ColumnsCase& c = GetParam();
  NewConfiguration(c.panelType, c.protocol);
  window_->Outputs1->trigger();
  ExpectColumns(c.levelMode, c.sounder);
  EXPECT_EQ(window_->DataSource(EditorNumbers::Outputs).rowCount(), OutputsTable().RecordCount());
}

TEST_P(OutputsColumns, ChosenAfreshForTheNextConfiguration) {
  // The table outlives the configuration: a Hochiki one first, then this one.
  NewConfiguration(2, LoopProtocols::Hochiki);
  ShowOutputsEditor(true);
  ExpectColumns(false, true);
  const ColumnsCase& c = GetParam();
  NewConfiguration(c.panelType, c.protocol);
  ShowOutputsEditor(true);
  ExpectColumns(c.levelMode, c.sounder);
}

INSTANTIATE_TEST_SUITE_P(Protocols, OutputsColumns, ::testing::ValuesIn(kColumns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
