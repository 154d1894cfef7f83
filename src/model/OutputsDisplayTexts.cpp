/*
 * Each cell text is worked out by looking up the loop device at the row's loop and address with
 * OutputRowDevice. The device's sensor flag, base type, output count and family are then tested,
 * along with the configuration's loop protocol. The TOutputRow overloads only unpack the row and
 * forward to the loop, address and sub-address forms, which hold the rules. A row with no device
 * gives "N/A" for the sounder, level and mode cells and has no picture.
 */
#include "OutputsDisplayTexts.h"

#include "DeviceLookups.h"
#include "classTPanel.h"

namespace {

// The raw type whose outputs from sub-address 2 on are its base sounder; it counts only together
// with the LoopProtocols::Hochiki protocol and base type SDR.
constexpr uint8_t kHochikiBaseSounderRawType = 65;
// The families read through GetDBRefFamily by OutputHasLevelAndMode; each one counts only on its
// own protocol.
constexpr uint8_t kApolloSounderFamily = 3;
constexpr uint8_t kProtocol5SounderFamily = 2;

}  // namespace

AnsiString OutputLocationText(int loop, int subAddr, int onboardOutputCount) {
  // Sub-addresses are 1-based, so with 4 onboard outputs sub-addresses 1 to 4 read "Onboard" and 5
  // and 6 read "<reserved>".
  if (loop == OutputLocations::Onboard) return subAddr <= onboardOutputCount ? "Onboard" : "<reserved>";
  if (loop == OutputLocations::Peripheral) return "Peripheral";
  return "Loop " + AnsiString::number(loop);
}

AnsiString OutputLocationText(const TOutputRow& row, const TLYPanel& panel) {
  return OutputLocationText(row.Loop, row.SubAddr, panel.OnboardOutputs.Count());
}

AnsiString OutputCanPulseText(bool silence, bool pulse) {
  if (!silence) return NotApplicableText;
  return pulse ? "Yes" : "No";
}

AnsiString OutputCanPulseText(const TOutputRow& row) { return OutputCanPulseText(row.Silence, row.Pulse); }

const TAddressSlot* OutputRowDevice(const TLYPanel& panel, int loop, int address) {
  // Loops and addresses are 1-based. Onboard loop 0 fails the lower bound, and peripheral loop 99
  // fails the upper bound on any panel with fewer loops.
  if (loop < 1 || loop > panel.Loops.Count()) return nullptr;
  const TLoop& l = *panel.Loops.Item(loop);
  if (address < 1 || address > l.Slots.Count()) return nullptr;
  return l.Item(address);
}

bool OutputHasSounderSettings(const TLYPanel& panel, int loop, int address, int subAddr) {
  const TAddressSlot* d = OutputRowDevice(panel, loop, address);
  if (!d) return false;
  // A sensor takes the settings on every output, whatever the protocol; the tests below apply only
  // to other devices.
  if (d->IsSensor()) return true;
  if (d->BaseType != BaseTypes::SDR) return false;
  // For this device sub-address 1 never takes the settings, and its output count is not checked.
  if (d->RawType == kHochikiBaseSounderRawType && panel.Loops.Protocol == LoopProtocols::Hochiki.Protocol)
    return subAddr > 1;
  return d->OutputPoints.Count() == 1;
}

bool OutputHasLevelAndMode(const TLYPanel& panel, int loop, int address) {
  const TAddressSlot* d = OutputRowDevice(panel, loop, address);
  if (!d) return false;
  if (d->IsSensor()) return true;
  // The first tests match OutputHasSounderSettings, but the raw-type case is left out and the
  // family decides per protocol. So a one-output SDR on a Hochiki loop gets a volume but "N/A" for
  // level and mode.
  if (d->BaseType != BaseTypes::SDR || d->OutputPoints.Count() != 1) return false;
  const uint8_t family = GetDBRefFamily(d->DBRef);
  const uint8_t protocol = panel.Loops.Protocol;
  return (protocol == LoopProtocols::Apollo.Protocol && family == kApolloSounderFamily) ||
         (protocol == LoopProtocols::Maltrex.Protocol && family == kProtocol5SounderFamily);
}

AnsiString OutputSounderSettingText(const TLYPanel& panel, int loop, int address, int subAddr,
                                    const AnsiString& value) {
  return OutputHasSounderSettings(panel, loop, address, subAddr) ? value : AnsiString(NotApplicableText);
}

AnsiString OutputSounderVolText(const TOutputRow& row, const TLYPanel& panel) {
  return OutputSounderSettingText(panel, row.Loop, row.Address, row.SubAddr, AnsiString::number(row.SounderVol));
}

AnsiString OutputSounderFreqText(const TOutputRow& row, const TLYPanel& panel) {
  return OutputSounderSettingText(panel, row.Loop, row.Address, row.SubAddr, row.SounderFreq);
}

AnsiString OutputLevelModeText(const TLYPanel& panel, int loop, int address, const AnsiString& value) {
  return OutputHasLevelAndMode(panel, loop, address) ? value : AnsiString(NotApplicableText);
}

AnsiString OutputLevelText(const TOutputRow& row, const TLYPanel& panel) {
  return OutputLevelModeText(panel, row.Loop, row.Address, AnsiString::number(row.Level));
}

AnsiString OutputModeText(const TOutputRow& row, const TLYPanel& panel) {
  return OutputLevelModeText(panel, row.Loop, row.Address, AnsiString::number(row.Mode));
}

bool OutputDeviceIsSounderCapable(const TLYPanel& panel, int loop, int address) {
  const TAddressSlot* d = OutputRowDevice(panel, loop, address);
  // This is looser than OutputHasSounderSettings: any SDR counts, whatever its output count.
  return d && (d->IsSensor() || d->BaseType == BaseTypes::SDR);
}

TOutputPicture OutputAddressPicture(const TLYPanel& panel, int loop, int address, int subAddr) {
  const TAddressSlot* d = OutputRowDevice(panel, loop, address);
  // BaseSounder gates every picture. With it set, a Hochiki SDR shows a sounder only from
  // sub-address 2, a protocol-5 MCP shows the LED, and every other device shows a sounder.
  if (!d || !d->BaseSounder) return TOutputPicture::None;
  const uint8_t protocol = panel.Loops.Protocol;
  if (protocol == LoopProtocols::Hochiki.Protocol && d->BaseType == BaseTypes::SDR)
    return subAddr > 1 ? TOutputPicture::Sounder : TOutputPicture::None;
  if (protocol == LoopProtocols::Maltrex.Protocol && d->BaseType == BaseTypes::MCP) return TOutputPicture::Led;
  return TOutputPicture::Sounder;
}

AnsiString InputActionDisplayText(const AnsiString& stored) { return stored; }
