#include <gtest/gtest.h>

#include "Globals.h"
#include "NewPanel.h"
#include "Tovancomms.h"
#include "classTPanel.h"

// The panel address lives once: what the communications module holds is what a new
// configuration takes, and what the setup stores there reaches every request.
TEST(CommsNetAddress, ANewConfigurationTakesTheAddressTheCommunicationsModuleHolds) {
  TComms comms;
  EXPECT_EQ(1, comms.NetAddress) << "a new module starts at address 1";
  comms.NetAddress = 42;
  EXPECT_EQ(42, CommsNetAddress);

  PanelType = 2;
  ProtocolId = 0;
  ProtocolVariant = 0;
  ASSERT_TRUE(CreatePanel(PanelType, ProtocolId, ProtocolVariant));
  ASSERT_NE(nullptr, CurrentPanel);
  EXPECT_EQ(42, CurrentPanel->Settings.NetworkAddress);
  FreeCurrentPanel();
}
