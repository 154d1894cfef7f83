/*
 * Gives each copy test a working-tables folder and a new two-loop Apollo configuration, and tears
 * them down in the opposite order.
 */
#include "CopiesFixture.h"

#include "TestPanel.h"
#include "UsedPatterns.h"

void CopiesFixture::SetUp() {
  tables_ = std::make_unique<TWorkingTablesFolder>();
  NewPanel(PanelTypes::TwoLoop, LoopProtocols::Apollo);
}

void CopiesFixture::TearDown() {
  // CurrentPanel and the used patterns are cleared before the panel and tables they refer to go.
  CurrentPanel = nullptr;
  ClearUsedPatterns();
  panel_.reset();
  tables_.reset();
}

void CopiesFixture::NewPanel(const TPanelCapabilities& caps, const TLpProtocolDetails& protocol) {
  InstallTestPanel(panel_, caps, protocol);
}

TAddressSlot& CopiesFixture::Place(int loop, int address, uint32_t dbref, int inputs, int outputs) {
  return PlaceTestDevice(*panel_, loop, address, dbref, inputs, outputs);
}

void EditRow(TTable& t, int row, const char* field, const QVariant& value) {
  t.SetRecNo(row);
  t.Edit();
  t.FieldByName(field).SetValue(value);
  t.Post();
}
