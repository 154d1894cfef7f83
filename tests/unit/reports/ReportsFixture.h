#pragma once
// A temporary program folder with the working tables open, a configuration behind
// CurrentPanel, the report forms and windows made as at start-up, and a printer list
// and print job of the test's own (every job is recorded, none reaches a printer).
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "Constants.h"
#include "ReportSetup.h"
#include "WorkingTablesFolder.h"
#include "classTPanel.h"

class ReportsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the configuration by a new one of this panel type and protocol row.
  void NewPanel(const TPanelCapabilities& caps, const TLpProtocolDetails& protocol);
  // Places a device in a slot of loop n (0: the peripheral loop).
  TAddressSlot& Place(int loop, int address, uint32_t dbref, int inputs, int outputs);
  // Sets up the report of the type and renders it; the text of each page.
  QStringList RenderPages(TReportType type);
  // All pages' lines, blanks reduced to one.
  QStringList RenderLines(TReportType type);
  // The pages the preview window shows now, read off its view: per page the lines of
  // text drawn, top to bottom, each with its pieces left to right joined by a blank.
  QList<QStringList> PreviewPages();

  // The print jobs so far: "G" general, "E" event logic, "L1".."L5", "P" peripherals,
  // "O" outputs, "R" ringing patterns, "Z" zone text.
  QStringList jobs;
  std::unique_ptr<TWorkingTablesFolder> tables_;
  std::unique_ptr<TLYPanel> panel_;
  QTemporaryDir out_;
};

// A device type reference from its fields.
constexpr uint32_t Ref(uint32_t proto, uint32_t family, uint32_t base, uint32_t raw, uint32_t spec = 0) {
  return proto << 26 | family << 19 | base << 14 | raw << 6 | spec;
}
