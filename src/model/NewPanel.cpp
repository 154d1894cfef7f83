/*
 * Builds a new configuration from the panel type, protocol id and variant, and network address,
 * then installs it into the globals and updates the main window's commands. BuildNewPanelFor picks
 * the protocol row, BuildNewPanel makes the panel with its starting patterns, and InstallNewPanel
 * swaps it in. CreatePanel runs this whole sequence from the globals and reports an unknown
 * protocol instead.
 */
#include "NewPanel.h"

#include "Globals.h"
#include "MainWindowLink.h"
#include "Messages.h"
#include "Utilities.h"
#include "classTPanel.h"

std::optional<TLpProtocolDetails> ModelProtocolRow(uint8_t protocolId, uint8_t variant) {
  switch (protocolId) {
    // Protocols 0, 2 and 3 ignore the variant; protocol 5 knows variants 0 to 3, and any other id
    // gives nothing.
    case 0: return LoopProtocols::Apollo;
    case 2: return LoopProtocols::Hochiki;
    case 3: return LoopProtocols::Nittan;
    case 5:
      switch (variant) {
        case 0: return LoopProtocols::Maltrex;
        case 1: return LoopProtocols::Tovan;
        case 2: return LoopProtocols::Kestova;
        case 3: return LoopProtocols::Brennic;
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

TPanelCapabilities PanelTypeRow(int panelType) {
  if (panelType == 1) return PanelTypes::OneLoop;
  if (panelType == 2) return PanelTypes::TwoLoop;
  // Any type other than 1 or 2, including 0 or negatives, gets the five-loop panel.
  return PanelTypes::FiveLoop;
}

TNewPanel BuildNewPanel(int panelType, const TLpProtocolDetails& protocol, uint8_t networkAddress) {
  TNewPanel n;
  n.PanelType = panelType;
  n.Protocol = protocol;
  // This takes the row's variant; BuildNewPanelFor then overwrites it with the requested one.
  n.Variant = protocol.Variant;
  n.Panel = std::make_unique<TLYPanel>(PanelTypeRow(panelType), protocol);
  n.Panel->Settings.NetworkAddress = networkAddress;
  // Every onboard output starts on its own pattern, sounding in every zone.
  for (int j = 1; j <= n.Panel->OnboardOutputs.Count(); ++j)
    AddUsedPattern(n.UsedPatterns, *n.Panel, j, true);
  return n;
}

std::optional<TNewPanel> BuildNewPanelFor(int panelType, uint8_t protocolId, uint8_t variant,
                                          uint8_t networkAddress) {
  const auto row = ModelProtocolRow(protocolId, variant);
  if (!row) return std::nullopt;
  TNewPanel n = BuildNewPanel(panelType, *row, networkAddress);
  // InstallNewPanel stores this requested variant in ProtocolVariant.
  n.Variant = variant;
  return n;
}

void InstallNewPanel(TNewPanel&& n) {
  // The mismatch report is hidden before the configuration it describes is replaced.
  if (MainWindowLink) MainWindowLink->HideMismatchReport();
  delete CurrentPanel;
  CurrentPanel = n.Panel.release();
  PanelType = n.PanelType;
  ProtocolId = n.Protocol.Protocol;
  ProtocolVariant = n.Variant;
  ProtocolName = n.Protocol.Name;
  // MaxLoops and ActiveLoops both start at the new panel's loop count.
  MaxLoops = CurrentPanel->Loops.Count();
  ActiveLoops = MaxLoops;
  UsedPatterns = std::move(n.UsedPatterns);
  if (MainWindowLink) {
    // All loop commands from 2 to 5 are disabled first, then those up to MaxLoops are enabled: a
    // two-loop panel leaves only Loop 2 on.
    for (int loop = 2; loop <= 5; ++loop) MainWindowLink->SetLoopCommandEnabled(loop, false);
    for (int loop = 2; loop <= 5; ++loop)
      if (MaxLoops >= loop) MainWindowLink->SetLoopCommandEnabled(loop, true);
    // The print commands are enabled only when a current printer name exists.
    MainWindowLink->SetPrintActionsEnabled(!GetCurrentPrinterName().isEmpty());
  }
}

QString NoModelForProtocolMessage(uint8_t protocolId, uint8_t variant) {
  return QStringLiteral("No configuration can be made for loop protocol %1, variant %2.")
      .arg(protocolId)
      .arg(variant);
}

bool CreatePanel() {
  // Reads the start-up choice and the communications module's network address from the globals.
  auto n = BuildNewPanelFor(PanelType, ProtocolId, ProtocolVariant, CommsNetAddress);
  if (!n) {
    // An unknown protocol shows the error and leaves the current configuration in place.
    MessageDlg(NoModelForProtocolMessage(ProtocolId, ProtocolVariant), MsgType::Error, mbOK);
    return false;
  }
  InstallNewPanel(std::move(*n));
  return true;
}
