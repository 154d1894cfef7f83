#pragma once
// A temporary program folder with the working tables open and a new configuration
// behind CurrentPanel, as the main window has them while an editor is shown.
#include <gtest/gtest.h>

#include <memory>

#include "Database.h"
#include "DatabaseCopies.h"
#include "Globals.h"
#include "WorkingTablesFolder.h"
#include "classTPanel.h"

class CopiesFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the configuration by a new one of this panel type and protocol row.
  void NewPanel(const TPanelCapabilities& caps, const TLpProtocolDetails& protocol);
  // Places a device in a slot of loop n (0: the peripheral loop).
  TAddressSlot& Place(int loop, int address, uint32_t dbref, int inputs, int outputs);
  TWorkingTables& Tables() { return *tables_->Tables; }

  std::unique_ptr<TWorkingTablesFolder> tables_;
  std::unique_ptr<TLYPanel> panel_;
};

// Field values of the current row, shortened for the tests.
inline int IntAt(TTable& t, const char* f) { return t.FieldByName(f).AsInteger(); }
inline bool BoolAt(TTable& t, const char* f) { return t.FieldByName(f).AsBoolean(); }
inline AnsiString TextAt(TTable& t, const char* f) { return t.FieldByName(f).AsString(); }
// Moves to row n (1-based) and rewrites one field.
void EditRow(TTable& t, int row, const char* field, const QVariant& value);
