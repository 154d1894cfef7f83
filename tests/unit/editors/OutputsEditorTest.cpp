// The outputs editor over a new configuration: the display texts of its cells, the
// in-cell controls by row and protocol, the colours of placeholder and undriven rows.
#include <QApplication>
#include <QColor>
#include <QHeaderView>

#include "EditorsFixture.h"
#include "GridCells.h"
#include "MessageScript.h"
#include "Outpframe.h"
#include "WorkingTableAccess.h"

namespace {

// Packs a device reference: family from bit 19, base from bit 14, raw from bit 6. For example,
// Ref(6, 1) = (6 << 14) | (1 << 6) = 98368. Place reads raw back as 8 bits and base as 5 bits, so
// larger values would not come back whole.
constexpr uint32_t Ref(uint32_t base, uint32_t raw, uint32_t family = 0) {
  return (family << 19) | (base << 14) | (raw << 6);
}

// The device helpers change CurrentPanel directly. Place must run before Outputs1 is triggered,
// because the grid only shows the model as it was when the editor was entered.
class OutputsEditor : public EditorsFixture {
 protected:
  // Places a device on loop 1 (0: the peripheral loop) before the editor is shown.
  TAddressSlot& Place(int loop, int address, uint32_t dbref, int outputs, bool baseSounder = false) {
    // Loop 0 picks the peripheral loop. The tests later find that device's row under loop 99, as
    // the outputs table records it.
    TLoop& l = loop == 0 ? CurrentPanel->PeripheralLoop : *CurrentPanel->Loops.Item(loop);
    TAddressSlot& s = *l.Item(address);
    // Raw and base are taken from dbref with the same shifts Ref uses, so Ref(9, 2) gives raw 2
    // and base 9. The fifth argument sets how many output rows the device adds to the grid.
    s.Set(dbref, uint8_t((dbref >> 6) & 0xFF), uint8_t((dbref >> 14) & 0x1F), 1, uint8_t(outputs), false,
          baseSounder);
    return s;
  }
  // Only valid once the outputs editor has been entered.
  QTableView* Grid() const { return window_->OutputsEditor().grdOutputs; }
  // The grid row of the output of loop and address (sub-address 1).
  int RowOf(int loop, int address) const {
    // Table records are counted from 1 and grid rows from 0, so record r + 1 is grid row r. When
    // no record matches, the test is failed but row 0 is returned, so the checks that follow run
    // on the first onboard row.
    TTable& t = OutputsTable();
    for (int r = 0; r < t.RecordCount(); ++r)
      if (ValueAt(t, r + 1, "Loop").toInt() == loop && ValueAt(t, r + 1, "Address").toInt() == address) return r;
    ADD_FAILURE() << "no row for " << loop << "/" << address;
    return 0;
  }
  QStringList Captions() const {
    QStringList c;
    // Reads the horizontal header of every model column, so a column removed for a protocol is
    // missing from the list.
    for (int i = 0; i < Grid()->model()->columnCount(); ++i) c << Grid()->model()->headerData(i, Qt::Horizontal).toString();
    return c;
  }
};

TEST_F(OutputsEditor, CellsShowTheSharedDisplayTexts) {
  Place(1, 3, Ref(6, 1), 1);    // optical sensor
  Place(1, 5, Ref(9, 2), 1);    // relay
  Place(0, 2, Ref(12, 1), 1);   // peripheral module
  CurrentPanel->Loops.Item(1)->Item(3)->OutputPoints.Item(1)->Silence = true;
  window_->Outputs1->trigger();
  EXPECT_EQ(GridText(Grid(), 0, "Loop"), "Onboard");
  EXPECT_EQ(GridText(Grid(), 4, "Loop"), "<reserved>");  // four onboard outputs on this panel
  EXPECT_EQ(GridText(Grid(), RowOf(1, 3), "Loop"), "Loop 1");
  // The peripheral-loop device placed at address 2 is found under loop 99.
  EXPECT_EQ(GridText(Grid(), RowOf(99, 2), "Loop"), "Peripheral");
  EXPECT_EQ(GridText(Grid(), RowOf(1, 5), "Pulse"), "N/A");
  EXPECT_EQ(GridText(Grid(), RowOf(1, 3), "Pulse"), "No");
  EXPECT_EQ(GridText(Grid(), RowOf(1, 3), "Level"), "4");
  EXPECT_EQ(GridText(Grid(), RowOf(1, 5), "Level"), "N/A");
  EXPECT_EQ(GridText(Grid(), 0, "Mode"), "N/A");
  EXPECT_EQ(GridText(Grid(), RowOf(1, 5), "Silence"), "Relay");
}

TEST_F(OutputsEditor, EnteringAFixedColumnMovesToOutputType) {
  window_->Outputs1->trigger();
  for (const char* field : {"Output No.", "Loop", "Address", "SubAddr"}) {
    // Each fixed column hands the current cell to Silence on the same row, so none of them can be
    // opened.
    Grid()->setCurrentIndex(GridCell(Grid(), 3, field));
    EXPECT_EQ(Grid()->currentIndex(), GridCell(Grid(), 3, "Silence")) << field;
    EXPECT_EQ(OpenGridCell(Grid(), 3, field), nullptr) << field << " cannot be edited";
  }
}

TEST_F(OutputsEditor, OutputTypeFollowsTheRowsDevice) {
  Place(1, 3, Ref(6, 1), 1, true);  // optical sensor with base sounder
  Place(1, 5, Ref(9, 2), 1);        // relay
  CurrentPanel->Loops.Item(1)->Item(5)->OutputPoints.Item(1)->Silence = true;
  Place(0, 2, Ref(12, 1), 1);
  window_->Outputs1->trigger();
  EXPECT_EQ(OpenGridCell(Grid(), 0, "Silence"), nullptr) << "onboard outputs keep their kind";
  auto sensor = OpenGridCell(Grid(), RowOf(1, 3), "Silence");
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(qobject_cast<QComboBox*>(sensor.get())->currentText(), "Sounder");
  auto relay = OpenGridCell(Grid(), RowOf(1, 5), "Silence");
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(qobject_cast<QComboBox*>(relay.get())->currentText(), "Relay");
  EXPECT_NE(OpenGridCell(Grid(), RowOf(99, 2), "Silence"), nullptr);

  // Can Pulse opens only on a sounder row; the output type redraws it at once.
  const int row = RowOf(1, 3);
  EXPECT_EQ(OpenGridCell(Grid(), row, "Pulse"), nullptr);
  // Committing Sounder first turns Pulse from N/A into an editable "No". That is why the Pulse
  // edit is done only after it.
  ASSERT_TRUE(CommitGridCell(Grid(), row, "Silence", "Sounder"));
  EXPECT_EQ(GridText(Grid(), row, "Pulse"), "No");
  ASSERT_TRUE(CommitGridCell(Grid(), row, "Pulse", "Yes"));
  EXPECT_EQ(GridText(Grid(), row, "Pulse"), "Yes");
  EXPECT_EQ(GridCell(Grid(), RowOf(1, 3), "Address").data(Qt::DecorationRole).isNull(), false)
      << "the base sounder's picture";
}

TEST_F(OutputsEditor, SpinsStopAtTheirLimits) {
  window_->Outputs1->trigger();
  struct Case {
    const char* field;
    int max;
  };
  for (const Case c : {Case{"Pattern", 150}, Case{"Primary Event", 800}, Case{"Pulse Event", 800}}) {
    auto spin = OpenGridCell(Grid(), 1, c.field);
    ASSERT_NE(qobject_cast<QSpinBox*>(spin.get()), nullptr) << c.field;
    EXPECT_EQ(qobject_cast<QSpinBox*>(spin.get())->maximum(), c.max) << c.field;
    EXPECT_EQ(qobject_cast<QSpinBox*>(spin.get())->minimum(), 0) << c.field;
  }
  // A value past the spin's maximum is stored clipped: 5000 becomes 800. Record 2 of the table is
  // grid row 1.
  ASSERT_TRUE(CommitGridCell(Grid(), 1, "Primary Event", 5000));
  EXPECT_EQ(ValueAt(OutputsTable(), 2, "Primary Event").toInt(), 800);
}

TEST_F(OutputsEditor, PlaceholderRowsAreGreyAndUndrivenRowsRed) {
  CurrentPanel->OnboardOutputs.Item(2)->Pattern = 0;  // nothing drives output 2
  window_->Outputs1->trigger();
  // Rows 0 to 3 are the four onboard outputs and rows 4 and 5 are placeholders, so row 5 is grey
  // with white text and none of its stored fields open.
  const QModelIndex placeholder = GridCell(Grid(), 5, "Pattern");
  EXPECT_EQ(placeholder.data(Qt::BackgroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(placeholder.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
  for (const char* field : {"Evac", "Pattern", "Primary Event", "Pulse Event", "Pulse"})
    EXPECT_EQ(OpenGridCell(Grid(), 5, field), nullptr) << field << ": a placeholder is never stored";
  // Grid row 1 is onboard output 2, whose Pattern was set to 0 above, so it is red. Row 0 is
  // driven and has no colour roles at all.
  EXPECT_EQ(GridCell(Grid(), 1, "Pattern").data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_TRUE(GridCell(Grid(), 0, "Pattern").data(Qt::ForegroundRole).isNull());
  EXPECT_TRUE(GridCell(Grid(), 0, "Pattern").data(Qt::BackgroundRole).isNull());
}

TEST_F(OutputsEditor, EveryCaptionIsReadWholeAtTheFirstSize) {
  for (const TLpProtocolDetails& protocol : {LoopProtocols::Apollo, LoopProtocols::Hochiki}) {
    NewConfiguration(2, protocol);
    window_->Outputs1->trigger();
    QHeaderView* header = Grid()->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
      // Each column must be at least as wide as both its caption and its widest cell text, under
      // both protocols.
      EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << Captions()[c].toStdString();
      EXPECT_GE(header->sectionSize(c), static_cast<QAbstractItemView*>(Grid())->sizeHintForColumn(c))
          << Captions()[c].toStdString() << ": its texts (\"<reserved>\") are read whole too";
    }
    EXPECT_TRUE(Captions().contains("Continuous Event"));
  }
}

// Entering the editor again writes the rows over those of the last time: rows of a
// device gone are dropped, new ones added, a changed one rewritten, and the table's
// file holds what the grid shows.
TEST_F(OutputsEditor, EnteringAgainShowsTheModelAsItIsNow) {
  NewConfiguration(2, LoopProtocols::Apollo);
  Place(1, 3, Ref(2, 7), 2);
  Place(1, 5, Ref(9, 2), 1);
  Place(1, 9, Ref(2, 7), 4);
  window_->Outputs1->trigger();
  // Six onboard and placeholder rows, plus the loop rows from Place's output counts: 2 + 1 + 4 =
  // 7.
  ASSERT_EQ(Grid()->model()->rowCount(), 6 + 7);
  window_->GeneralOptions1->trigger();

  // Setting every field to zero removes the devices at addresses 3 and 9, so their three rows must
  // be dropped.
  CurrentPanel->Loops.Item(1)->Item(3)->Set(0, 0, 0, 0, 0, false, false);
  CurrentPanel->Loops.Item(1)->Item(9)->Set(0, 0, 0, 0, 0, false, false);
  CurrentPanel->Loops.Item(1)->Item(5)->OutputPoints.Item(1)->Pattern = 9;
  Place(1, 7, Ref(2, 7), 2);
  Place(2, 1, Ref(9, 2), 1);
  window_->Outputs1->trigger();

  struct Expected {
    int loop, address, subAddr, pattern;
  };
  // What is expected after the second entry: address 5 keeps its row with the new pattern 9,
  // address 7 adds two rows, and loop 2 address 1 adds one, ordered by loop then address.
  const std::vector<Expected> loopRows{{1, 5, 1, 9}, {1, 7, 1, 1}, {1, 7, 2, 1}, {2, 1, 1, 1}};
  EXPECT_EQ(GridCell(Grid(), 6, "Pattern").data().toString(), "9");
  TTable& table = OutputsTable();
  for (const char* from : {"memory", "the table's file"}) {
    SCOPED_TRACE(from);
    ASSERT_EQ(table.RecordCount(), 6 + int(loopRows.size()));
    for (size_t i = 0; i < loopRows.size(); ++i) {
      // Loop row i is record 7 + i, and its Output No. must equal that record number.
      const int row = 6 + int(i) + 1;
      SCOPED_TRACE(row);
      EXPECT_EQ(ValueAt(table, row, "Output No.").toInt(), row);
      EXPECT_EQ(ValueAt(table, row, "Loop").toInt(), loopRows[i].loop);
      EXPECT_EQ(ValueAt(table, row, "Address").toInt(), loopRows[i].address);
      EXPECT_EQ(ValueAt(table, row, "SubAddr").toInt(), loopRows[i].subAddr);
      EXPECT_EQ(ValueAt(table, row, "Pattern").toInt(), loopRows[i].pattern);
    }
    // Read again from the file: what was written over, added and dropped reached it.
    table.Close();
    table.Open();
  }
}

// The Level/Mode and Sounder Vol/Freq controls by protocol, on a device that has them.
struct ProtocolControls {
  // shown and hidden are column captions expected present or absent. The first and second fields
  // are the two controls opened on the device's row, with the number of choices each must offer.
  const char* name;
  TLpProtocolDetails protocol;
  uint32_t dbref;
  QStringList shown, hidden;
  const char* firstField;
  int firstCount;
  const char* secondField;
  int secondCount;
};
void PrintTo(const ProtocolControls& c, std::ostream* os) { *os << c.name; }

class OutputsControlsByProtocol : public OutputsEditor, public ::testing::WithParamInterface<ProtocolControls> {};

TEST_P(OutputsControlsByProtocol, OfferTheProtocolsChoicesOnlyWhereTheDeviceHasThem) {
  const ProtocolControls& c = GetParam();
  NewConfiguration(2, c.protocol);
  Place(1, 3, c.dbref, 1);
  Place(1, 5, Ref(9, 2), 1);  // relay: none of these
  window_->Outputs1->trigger();
  for (const QString& caption : c.shown) EXPECT_TRUE(Captions().contains(caption)) << caption.toStdString();
  for (const QString& caption : c.hidden) EXPECT_FALSE(Captions().contains(caption)) << caption.toStdString();
  const int row = RowOf(1, 3);
  auto first = OpenGridCell(Grid(), row, c.firstField);
  auto second = OpenGridCell(Grid(), row, c.secondField);
  // Both controls must open on the device that has them, before their choices are counted.
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ComboTexts(first.get()).size(), c.firstCount);
  EXPECT_EQ(ComboTexts(second.get()).size(), c.secondCount);
  EXPECT_EQ(ComboTexts(first.get()).first(), c.firstField == QString("Sounder Freq") ? "A" : "1");
  // The relay's cell shows N/A, so no control opens. The onboard row refuses the second field as
  // well.
  EXPECT_EQ(OpenGridCell(Grid(), RowOf(1, 5), c.firstField), nullptr) << "a cell showing N/A";
  EXPECT_EQ(OpenGridCell(Grid(), 0, c.secondField), nullptr) << "an onboard row";
}

// Each value is one protocol and a device reference that has its controls. Protocol5 uses a
// family-2 reference, Ref(2, 4, 2).
INSTANTIATE_TEST_SUITE_P(
    Protocols, OutputsControlsByProtocol,
    ::testing::Values(
        ProtocolControls{"Apollo", LoopProtocols::Apollo, Ref(6, 1), {"Level", "Mode"},
                         {"Sounder Vol", "Sounder Freq"}, "Level", 7, "Mode", 15},
        ProtocolControls{"Protocol5", LoopProtocols::Kestova, Ref(2, 4, 2), {"Level", "Mode"},
                         {"Sounder Vol", "Sounder Freq"}, "Level", 3, "Mode", 32},
        ProtocolControls{"Hochiki", LoopProtocols::Hochiki, Ref(7, 3), {"Sounder Vol", "Sounder Freq"},
                         {"Level", "Mode"}, "Sounder Vol", 10, "Sounder Freq", 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// New and Open replace the configuration while the old rows may still be drawn.
TEST_F(OutputsEditor, RowsDrawnWithoutAConfigurationShowNothingAndOpenNothing) {
  window_->Outputs1->trigger();
  TLYPanel* shown = CurrentPanel;
  // With no configuration, the rows still drawn give empty text and no background, and they open
  // no control. Putting the panel back shows the same rows filled in again.
  CurrentPanel = nullptr;
  EXPECT_EQ(GridText(Grid(), 0, "Loop"), "");
  EXPECT_TRUE(GridCell(Grid(), 5, "Pattern").data(Qt::BackgroundRole).isNull());
  EXPECT_EQ(OpenGridCell(Grid(), 0, "Evac"), nullptr);
  CurrentPanel = shown;
  EXPECT_EQ(GridText(Grid(), 0, "Loop"), "Onboard");
}

}  // namespace
