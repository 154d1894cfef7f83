#pragma once
// The texts the outputs grid and the outputs report show for the "Outputs" working
// table: the location of an output, whether it can pulse, and its sounder volume,
// sounder frequency, level and mode, which only some loop devices have ("N/A" for
// the others). One function per column, shared by the grid and the report, so both
// always show the same text for the same row. The rules read the device at the row's
// loop and address in the given configuration; the protocol is the configuration's
// loop protocol.
#include "AnsiString.h"
#include "WorkingTableRows.h"

class TLYPanel;
class TAddressSlot;

namespace OutputLocations {
inline constexpr int Onboard = 0;
inline constexpr int Peripheral = 99;
}  // namespace OutputLocations

// The text of a cell that the output's device does not have.
inline constexpr const char* NotApplicableText = "N/A";

// "Location": loop 0 is "Onboard" for a sub-address up to the panel's onboard output
// count, else "<reserved>" (a placeholder row); 99 is "Peripheral"; n is "Loop n".
AnsiString OutputLocationText(int loop, int subAddr, int onboardOutputCount);
AnsiString OutputLocationText(const TOutputRow& row, const TLYPanel& panel);

// "Can Pulse": "N/A" for a relay output, else "Yes" or "No".
AnsiString OutputCanPulseText(bool silence, bool pulse);
AnsiString OutputCanPulseText(const TOutputRow& row);

// The loop device behind an output row, null for onboard, peripheral and
// placeholder rows and for an address outside the loop.
const TAddressSlot* OutputRowDevice(const TLYPanel& panel, int loop, int address);

// The row's device takes a sounder volume and frequency: a sensor, or a sounder
// (base type SDR) that has exactly one output, except that a Hochiki SDR of raw type
// 65 takes them on its outputs from sub-address 2 on (the base sounder).
bool OutputHasSounderSettings(const TLYPanel& panel, int loop, int address, int subAddr);
// The row's device takes a level and a mode: a sensor, or an SDR with exactly one
// output of family 3 on Apollo loops or family 2 on protocol-5 loops.
bool OutputHasLevelAndMode(const TLYPanel& panel, int loop, int address);

// "Sounder Vol" and "Sounder Freq": the value when the device takes them, else "N/A".
AnsiString OutputSounderSettingText(const TLYPanel& panel, int loop, int address, int subAddr,
                                    const AnsiString& value);
AnsiString OutputSounderVolText(const TOutputRow& row, const TLYPanel& panel);
AnsiString OutputSounderFreqText(const TOutputRow& row, const TLYPanel& panel);
// "Level" and "Mode": the value when the device takes them, else "N/A".
AnsiString OutputLevelModeText(const TLYPanel& panel, int loop, int address, const AnsiString& value);
AnsiString OutputLevelText(const TOutputRow& row, const TLYPanel& panel);
AnsiString OutputModeText(const TOutputRow& row, const TLYPanel& panel);

// The device is sounder-capable for the outputs editor's Output Type: a sensor or a
// sounder (base type SDR).
bool OutputDeviceIsSounderCapable(const TLYPanel& panel, int loop, int address);

// The picture beside an output's address: a base sounder, or on protocol-5 call points
// the LED of the base; none without the device's base fitting.
enum class TOutputPicture { None, Sounder, Led };
TOutputPicture OutputAddressPicture(const TLYPanel& panel, int loop, int address, int subAddr);

// "Loop Devices" "Input Action": the stored text, for display and edit alike.
AnsiString InputActionDisplayText(const AnsiString& stored);
