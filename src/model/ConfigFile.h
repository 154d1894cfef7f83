#pragma once
// The configuration file (".lyf"): a text header followed by five binary sections
// (devices, zone texts, outputs, ringing patterns, event logic), numbers big-endian.
// The reader also converts the files of earlier versions of the program.
#include <QString>
#include <cstdint>

#include "AnsiString.h"
#include "ConfigFileHeader.h"
#include "NewPanel.h"

class TDeviceCatalogue;
class TDevice;

// Descriptions and zone texts are 20 characters wide wherever else they live; the
// file carries no more of them.
inline constexpr qsizetype FileTextWidth = 20;

// A length byte of 0xFF ends a section, so no record may be that long.
inline constexpr uint8_t FileEndOfSection = 0xFF;
inline constexpr int MaxFileRecordLength = 0xFE;
// A device record holds 22 bytes, its description and 4 bytes per input: with the
// widest description, 53 inputs are the most any device may have to be saved.
inline constexpr int MaxFileDeviceInputs = (MaxFileRecordLength - 22 - int(FileTextWidth)) / 4;

// A device record keeps the device's type only beside its inputs and outputs: the type
// of a device with neither (a display, printer or network module of the peripheral
// loop) is not written, and its address comes back without a device.
bool FileKeepsDeviceType(const TDevice& device);

// Sets (value 1) or clears (any other value) bit `bit` of flags.
void SetFlagBit(uint8_t& flags, uint8_t bit, uint8_t value);

// ---- Writing ------------------------------------------------------------------

struct TWrittenFile {
  QByteArray Bytes;
  QString Error;  // not empty: nothing may be written
};
// The whole file for a model.
TWrittenFile WriteConfigBytes(const TLYPanel& panel, const TFileProtocol& protocol);

// Writes CurrentPanel to path (".lyf" appended unless path ends in it, in any letter case). The open
// editor is committed first; a value typed there that the commit refuses (told at
// its cell) stops the save with nothing written. The file is replaced only once all
// of it is written; on failure the engineer is told, the old file stays, and the
// result is false.
bool SaveConfigFile(const QString& path);
// The configuration as its file holds it, as far as the program knows: the bytes of the
// configuration as last saved, opened or built (NoteConfigurationKept without bytes
// writes CurrentPanel now). There is no modified flag; an end without questions asks
// ConfigurationChangedSinceKept whether edits are lost. Empty, or a configuration that
// cannot be written, counts as changed.
void NoteConfigurationKept(const QByteArray& bytes);
void NoteConfigurationKept();
bool ConfigurationChangedSinceKept();
// The name SaveConfigFile writes to: the path with ".lyf" appended unless it ends in
// exactly ".lyf" (letter case counts).
QString ConfigFileName(const QString& path);

// ---- Reading ------------------------------------------------------------------

struct TReadFile {
  TNewPanel Model;       // the new model; set only when Error is empty
  TFileVersion Version;  // with its message for the engineer
  QString Error;         // why the file was refused; empty when it was read whole
};
// Reads a whole file into a new model; touches no global. catalogue may be null
// when the file holds no device.
TReadFile ReadConfigBytes(const QByteArray& file, const TDeviceCatalogue* catalogue,
                          uint8_t networkAddress);

// Replaces CurrentPanel by the model read from path. The whole file is read into
// a new model first: a refused or damaged file leaves the open configuration and
// the globals as they were, with a message, and gives false.
bool LoadConfigFile(const QString& path);
