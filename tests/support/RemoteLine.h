#pragma once
// The program's port on the simulated modem, with a simulated panel behind it, and a
// line dialled to a site as the connection chooser leaves it after a remote choice.
// Header only, for the GUI tests that link the communications dialogs.
#include <memory>

#include "Dialup.h"
#include "ReplyClock.h"
#include "SimModem.h"
#include "SimulatedPanel.h"
#include "Tovancomms.h"

// The port on the modem, the panel behind it, short pauses; nothing dialled. The modem
// answers at once, so its answers have all the time a busy machine needs.
inline void AttachSimModem(SimModem& modem, SimulatedPanel& panel) {
  modem.AttachPanel(panel);
  modem.guardTimeMs = 50;
  modem.OnCarrier = [](bool on) { Comms->Port->ForceCarrierDetect(on); };
  Comms->Port->SetDeviceName(modem.DevicePath());
  Comms->Modem->PauseMs = 30;
  Comms->Modem->CommandTimeout = kReplyInTimeMs;
  Comms->Modem->DialTimeout = kReplyInTimeMs;
  Comms->SetDialup(std::make_unique<TfrmDialup>(Comms));
}

inline bool DialThroughSimModem(SimModem& modem, SimulatedPanel& panel, const AnsiString& site) {
  AttachSimModem(modem, panel);
  return Comms->RemoteConnect(site, "0123456");
}
