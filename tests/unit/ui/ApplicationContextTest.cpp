// The application context owns the program-wide objects: made as the entry point makes
// them, and freed together, each global cleared, with the main window's close first or
// without it (a start that stopped after the forms were made).
#include <gtest/gtest.h>

#include <QFileInfo>

#include "ApplicationContext.h"
#include "Database.h"
#include "Globals.h"
#include "Main.h"
#include "Mismatch.h"
#include "NewPanel.h"
#include "NoDevices.h"
#include "Startup.h"
#include "TempProgramFolder.h"
#include "Tovancomms.h"
#include "Transfer.h"
#include "classTPanel.h"

namespace {

class ApplicationContextTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();
    ASSERT_TRUE(QFileInfo::exists(folder.File("SupportedDevices.db"))) << "shipped tables not built";
  }
  TempProgramFolder folder;
};

TEST_P(ApplicationContextTest, MakesEveryObjectOnceAndFreesThemAll) {
  const bool closeFirst = GetParam();
  auto context = std::make_unique<TApplicationContext>();
  context->CreateComms(false);
  TfrmMain& window = context->CreateMainWindow();
  context->CreateStartupDialog();
  context->CreateTransferForms();
  ASSERT_TRUE(CreatePanel(1, 0, 0));
  EXPECT_NE(Comms, nullptr);
  EXPECT_EQ(frmMain, &window);
  EXPECT_NE(frmStartup, nullptr);
  EXPECT_EQ(frmTransfer->parentWidget(), &window);
  EXPECT_EQ(frmMismatch->parentWidget(), &window);
  EXPECT_EQ(frmNoDevices->parentWidget(), &window);
  EXPECT_NE(WorkingTables, nullptr);

  if (closeFirst) {
    NoConfigLoaded = true;  // no save question
    window.close();
    EXPECT_EQ(CurrentPanel, nullptr) << "the close frees the configuration";
    EXPECT_EQ(Comms, nullptr) << "and the communications module";
  }
  context.reset();
  EXPECT_EQ(frmTransfer, nullptr);
  EXPECT_EQ(frmMismatch, nullptr);
  EXPECT_EQ(frmNoDevices, nullptr);
  EXPECT_EQ(frmStartup, nullptr);
  EXPECT_EQ(frmMain, nullptr);
  EXPECT_EQ(CurrentPanel, nullptr);
  EXPECT_EQ(Comms, nullptr);
  EXPECT_EQ(MainWindowLink, nullptr);
  NoConfigLoaded = true;
}

INSTANTIATE_TEST_SUITE_P(Ends, ApplicationContextTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "AfterTheClose" : "WithoutAClose"; });

}  // namespace
