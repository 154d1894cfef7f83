#include "CopiesFixture.h"

#include "UsedPatterns.h"

void CopiesFixture::SetUp() {
  tables_ = std::make_unique<TWorkingTablesFolder>();
  NewPanel(PanelTypes::TwoLoop, LoopProtocols::Apollo);
}

void CopiesFixture::TearDown() {
  CurrentPanel = nullptr;
  ClearUsedPatterns();
  panel_.reset();
  tables_.reset();
}

void CopiesFixture::NewPanel(const TPanelCapabilities& caps, const TLpProtocolDetails& protocol) {
  CurrentPanel = nullptr;
  panel_ = std::make_unique<TLYPanel>(caps, protocol);
  CurrentPanel = panel_.get();
  ProtocolId = protocol.Protocol;
  ProtocolVariant = protocol.Variant;
  ClearUsedPatterns();
  for (int j = 1; j <= panel_->OnboardOutputs.Count(); ++j) AddUsedPattern(j, true);
}

TAddressSlot& CopiesFixture::Place(int loop, int address, uint32_t dbref, int inputs, int outputs) {
  TLoop& l = loop == 0 ? panel_->PeripheralLoop : *panel_->Loops.Item(loop);
  TAddressSlot& slot = *l.Item(address);
  slot.Set(dbref, uint8_t((dbref >> 6) & 0xFF), uint8_t((dbref >> 14) & 0x1F), uint8_t(inputs),
           uint8_t(outputs), false, false);
  return slot;
}

void EditRow(TTable& t, int row, const char* field, const QVariant& value) {
  t.SetRecNo(row);
  t.Edit();
  t.FieldByName(field).SetValue(value);
  t.Post();
}
