#pragma once
// Building a new, empty configuration model for a panel type and a loop protocol,
// and putting it in place of the current one.
#include <memory>
#include <optional>

#include "Constants.h"
#include "UsedPatterns.h"

class TLYPanel;

// The protocol row a model can be built for: Apollo, Hochiki, Nittan (any variant)
// and protocol 5 with variants 0 to 3; nothing for every other combination.
std::optional<TLpProtocolDetails> ModelProtocolRow(uint8_t protocolId, uint8_t variant);
// The panel-type row: 1 the 1-loop, 2 the 2-loop, every other value the 5-loop panel.
TPanelCapabilities PanelTypeRow(int panelType);

// A model built off to the side, with the state that goes with it.
struct TNewPanel {
  std::unique_ptr<TLYPanel> Panel;
  int PanelType = 5;
  TLpProtocolDetails Protocol = LoopProtocols::Apollo;
  // The variant the configuration names: the row's, or for the protocols whose one row
  // serves every variant (Apollo, Hochiki, Nittan) the variant given, kept for the file.
  uint8_t Variant = 0;
  TUsedPatterns UsedPatterns;  // the onboard outputs' patterns, each reset to all zones "ON"
};
TNewPanel BuildNewPanel(int panelType, const TLpProtocolDetails& protocol, uint8_t networkAddress);
// The same for a protocol and variant as a file or the start-up dialog names them;
// nothing when no row has a model for them.
std::optional<TNewPanel> BuildNewPanelFor(int panelType, uint8_t protocolId, uint8_t variant,
                                          uint8_t networkAddress);

// Replaces CurrentPanel by the new model (the old one is deleted) and sets what
// follows from it: PanelType, ProtocolId, ProtocolVariant, ProtocolName, MaxLoops,
// ActiveLoops, UsedPatterns, and the main window's loop and print commands.
void InstallNewPanel(TNewPanel&& panel);

// The message for a protocol row that has no model.
QString NoModelForProtocolMessage(uint8_t protocolId, uint8_t variant);

// A new, empty model for PanelType, ProtocolId and ProtocolVariant, with the
// network address of the link (CommsNetAddress). A protocol row without a model
// is refused with a message before anything is deleted: false, nothing changed.
bool CreatePanel();
