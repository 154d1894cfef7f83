#pragma once
// One row of each working table that the editors and the model copy between, as a
// plain record. The fillers build these records from the model and append them;
// the stores read them back one by one and copy them into the model.
#include <array>
#include <cstdint>

#include "AnsiString.h"

// "Loop Devices": one row per address of the loop shown.
struct TLoopDeviceRow {
  int LoopNo = 0;
  int Address = 0;
  AnsiString Description;
  AnsiString DeviceType;
  int32_t DBRef = 0;
  int Zone = 0;
  int Event = 0;
  int Group = 0;
  int Inputs = 0;
  bool Expanded = false;
  AnsiString InputAction;
  int PreAlarmLevel = 0;
  int AlarmLevel = 0;
  int SensBand = 0;
  int Outputs = 0;
};

// "ZoneText": zone n and zone n + half in two column pairs.
struct TZoneTextRow {
  int Zone = 0;
  AnsiString Description;
  int Zone2 = 0;              // field "Zone "
  AnsiString Description2;    // field "Description "
};

// "Outputs": one row per output.
struct TOutputRow {
  int OutputNo = 0;
  int Loop = 0;     // 0 onboard, 1..5 a loop, 99 the peripheral loop
  int Address = 0;
  int SubAddr = 0;
  bool Silence = false;
  bool Evac = false;
  bool Pulse = false;
  int Pattern = 0;
  int PrimaryEvent = 0;
  int PulseEvent = 0;
  int SounderVol = 0;
  AnsiString SounderFreq;
  int Level = 0;
  int Mode = 0;
};

// "Zonal Settings": one row per setting of the ringing pattern being edited.
struct TZonalSettingRow {
  int StartZone = 0;
  int EndZone = 0;
  AnsiString Mode;  // one of ZonalModeNames
  int TimeDelay = 0;
};

// "Event Logic": one row per logic sequence.
struct TEventLogicRow {
  int Sequence = 0;
  AnsiString Logic;  // "NONE", "AND" or "OR"
  std::array<int, 10> Causes{};
  int TimeDelay = 0;
  int EffectEvent = 0;
};
