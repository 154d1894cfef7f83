// Writing the configuration file.
#include <stdexcept>

#include "ConfigFile.h"
#include "Database.h"
#include "WorkingTableAccess.h"
#include "WholeFileSave.h"
#include "Globals.h"
#include "MainWindowLink.h"
#include "Messages.h"
#include "Table.h"
#include "Utilities.h"
#include "classTPanel.h"

namespace {

constexpr int MaxRecordLength = MaxFileRecordLength;

struct EWrite : std::runtime_error {
  explicit EWrite(const QString& m) : std::runtime_error(m.toStdString()) {}
};

class TByteWriter {
 public:
  explicit TByteWriter(QByteArray& out) : out_(out) {}
  void Byte(unsigned v) { out_.append(static_cast<char>(v & 0xFF)); }
  void Word(unsigned v) {
    Byte(HiByte(v));
    Byte(v);
  }
  void Long(uint32_t v) {
    Word(v >> 16);
    Word(v & 0xFFFF);
  }
  void Text(const AnsiString& s) { out_.append(s); }

 private:
  QByteArray& out_;
};

uint8_t OutputFlags(const TOutputPoint& o) {
  uint8_t flags = 0;
  SetFlagBit(flags, 1, o.Silence ? 1 : 0);
  SetFlagBit(flags, 2, o.Evac ? 1 : 0);
  SetFlagBit(flags, 3, o.Pulse ? 1 : 0);
  return flags;
}

void WriteDeviceRecord(TByteWriter& w, uint8_t loopNo, uint8_t address, TAddressSlot& slot) {
  const int nIn = slot.InputPoints.Count();
  const int nOut = slot.OutputPoints.Count();
  const AnsiString text = slot.Description.left(FileTextWidth);
  const int t = static_cast<int>(text.size());
  const bool hasDevice = nIn != 0 || nOut != 0;
  // Only a sounder-type device of a device loop carries its fault-warning setting.
  const bool faultByte = hasDevice && loopNo >= 1 && nIn == 0 && nOut >= 1;
  const int length = hasDevice ? t + 22 + 4 * nIn + (faultByte ? 1 : 0) : t + 10;
  if (length > MaxRecordLength)
    throw EWrite(QStringLiteral("The device at loop %1, address %2 has %3 inputs, more than a "
                                "configuration file can hold.")
                     .arg(loopNo)
                     .arg(address)
                     .arg(nIn));
  w.Byte(length);
  w.Byte(loopNo);
  w.Byte(address);
  w.Byte(nIn);
  w.Byte(nOut);
  w.Text(text);
  w.Word(slot.Zone);
  w.Word(slot.Event);
  w.Byte(slot.Group);
  if (!hasDevice) return;
  w.Byte(slot.BaseType);
  w.Byte(slot.RawType);
  w.Long(slot.DBRef);
  uint8_t flags = 0;
  SetFlagBit(flags, 3, slot.Expanded ? 1 : 0);
  SetFlagBit(flags, 1, slot.BaseSounder ? 1 : 0);
  w.Byte(flags);
  uint8_t mask = 0;
  for (int j = 1; j <= nIn; ++j) {
    const TInputPoint& in = *slot.InputPoints.Item(static_cast<uint8_t>(j));
    w.Byte(in.Action);
    w.Byte(in.PreAlarmLevel);
    w.Byte(in.AlarmLevel);
    w.Byte(in.SensBand);
    if (in.HasSensBand && j <= 8) mask |= static_cast<uint8_t>(1u << (j - 1));
  }
  if (faultByte) w.Byte(slot.GetFaultWarning() ? 1 : 0);
  w.Byte(mask);
  w.Byte(1);
  w.Byte(1);
  w.Byte(0);
  w.Byte(0);
}

void WriteLoopDevices(TByteWriter& w, uint8_t loopNo, TLoop& loop) {
  const int count = loop.Slots.Count();
  for (int a = 1; a <= count; ++a) {
    TAddressSlot& slot = *loop.Item(static_cast<uint8_t>(a));
    if (slot.InputPoints.Count() || slot.OutputPoints.Count() || !slot.Description.isEmpty())
      WriteDeviceRecord(w, loopNo, static_cast<uint8_t>(a), slot);
  }
}

void WriteDevices(TByteWriter& w, TLYPanel& panel) {
  WriteLoopDevices(w, 0, panel.PeripheralLoop);
  for (int l = 1; l <= panel.Loops.Count(); ++l)
    WriteLoopDevices(w, static_cast<uint8_t>(l), *panel.Loops.Item(static_cast<uint8_t>(l)));
  w.Byte(FileEndOfSection);
}

void WriteZoneText(TByteWriter& w, TLYPanel& panel) {
  for (int z = 1; z <= panel.Zones.Count(); ++z) {
    const AnsiString text = panel.Zones.Item(static_cast<uint16_t>(z))->left(FileTextWidth);
    if (text.isEmpty()) continue;
    w.Byte(static_cast<unsigned>(text.size()) + 2);
    w.Byte(static_cast<unsigned>(z));
    w.Text(text);
  }
  w.Byte(FileEndOfSection);
}

void WriteOutputRecord(TByteWriter& w, uint8_t loopNo, uint8_t address, uint8_t k,
                       const TOutputPoint& o, bool levelAndMode) {
  w.Byte(loopNo);
  w.Byte(address);
  w.Byte(k);
  w.Byte(OutputFlags(o));
  w.Word(o.Pattern);  // a 16-bit pattern number whose high byte is 0
  w.Word(o.PrimaryEvent);
  w.Word(o.PulseEvent);
  w.Byte(levelAndMode ? o.Level : 0);
  w.Byte(levelAndMode ? o.Mode : 0);
}

void WriteLoopOutputs(TByteWriter& w, uint8_t loopNo, TLoop& loop) {
  for (int a = 1; a <= loop.Slots.Count(); ++a) {
    TAddressSlot& slot = *loop.Item(static_cast<uint8_t>(a));
    for (int k = 1; k <= slot.OutputPoints.Count(); ++k)
      WriteOutputRecord(w, loopNo, static_cast<uint8_t>(a), static_cast<uint8_t>(k),
                        *slot.OutputPoints.Item(static_cast<uint8_t>(k)), loopNo != 0);
  }
}

void WriteOutputs(TByteWriter& w, TLYPanel& panel) {
  for (int i = 1; i <= panel.OnboardOutputs.Count(); ++i)
    WriteOutputRecord(w, 0, 0, 0, *panel.OnboardOutputs.Item(static_cast<uint8_t>(i)), false);
  WriteLoopOutputs(w, 0, panel.PeripheralLoop);
  for (int l = 1; l <= panel.Loops.Count(); ++l)
    WriteLoopOutputs(w, static_cast<uint8_t>(l), *panel.Loops.Item(static_cast<uint8_t>(l)));
  w.Byte(FileEndOfSection);
}

void WriteRingingPatterns(TByteWriter& w, TLYPanel& panel) {
  for (int p = 1; p <= panel.RingingPatterns.Count(); ++p) {
    TRingingPattern& pattern = *panel.RingingPatterns.Item(static_cast<uint16_t>(p));
    for (int i = 0; i < pattern.Count(); ++i) {
      const TZonalSetting& s = *pattern.Get(static_cast<uint16_t>(i));
      w.Word(static_cast<unsigned>(p));
      w.Word(s.GetStartZone());
      w.Word(s.GetEndZone());
      w.Byte(s.GetMode());
      w.Word(s.GetDelay());
    }
  }
  w.Byte(FileEndOfSection);
}

void WriteEventLogic(TByteWriter& w, TLYPanel& panel) {
  for (int s = 1; s <= panel.EventLogic.Count(); ++s) {
    TLogicSequence& seq = *panel.EventLogic.Item(static_cast<uint16_t>(s));
    for (int j = 1; j <= seq.CauseCount; ++j) w.Word(seq.GetCause(static_cast<uint8_t>(j)));
    w.Word(seq.EffectEvent);
    w.Byte(seq.Logic);
    w.Word(seq.TimeDelay);
  }
}

}  // namespace

void SetFlagBit(uint8_t& flags, uint8_t bit, uint8_t value) {
  const auto m = static_cast<uint8_t>(1u << (bit & 7));
  flags = value == 1 ? (flags | m) : (flags & ~m);
}

TWrittenFile WriteConfigBytes(const TLYPanel& constPanel, const TFileProtocol& protocol) {
  // The model's containers hand out their items only through non-const access.
  TLYPanel& panel = const_cast<TLYPanel&>(constPanel);
  TWrittenFile out;
  try {
    out.Bytes.reserve(64 * 1024);
    out.Bytes = BuildFileHeader(panel, protocol) + "\n";
    TByteWriter w(out.Bytes);
    WriteDevices(w, panel);
    WriteZoneText(w, panel);
    WriteOutputs(w, panel);
    WriteRingingPatterns(w, panel);
    WriteEventLogic(w, panel);
  } catch (const std::exception& e) {
    out.Bytes.clear();
    out.Error = QString::fromUtf8(e.what());
  }
  return out;
}

QString ConfigFileName(const QString& path) {
  // Exactly ".lyf": the open dialog lists "*.lyf", which on this system tells letter case
  // apart, so "SITE.LYF" is written as "SITE.LYF.lyf" and stays findable.
  return path.endsWith(QLatin1String(".lyf"), Qt::CaseSensitive) ? path : path + ".lyf";
}

bool FileKeepsDeviceType(const TDevice& device) {
  return device.DBRef == 0 || device.InputPoints.Count() > 0 || device.OutputPoints.Count() > 0;
}

namespace {

// A device whose type has no inputs and no outputs (a peripheral display, printer or
// network module) gets no device part in the file. Its address comes back without a
// device: with its description, zone, event and group when it has a description (the
// record is written for the description), empty when it has none (no record at all).
struct TUnkeptDevice {
  uint8_t Loop;  // 0 the peripheral loop
  uint8_t Address;
  uint32_t DBRef;
  bool Described;
};

std::vector<TUnkeptDevice> DevicesTheFileCannotKeep(TLYPanel& panel) {
  std::vector<TUnkeptDevice> unkept;
  auto walk = [&](TLoop& loop, int loopNo) {
    for (int a = 1; a <= loop.Slots.Count(); ++a) {
      const TAddressSlot& slot = *loop.Item(static_cast<uint8_t>(a));
      if (!FileKeepsDeviceType(slot))
        unkept.push_back({static_cast<uint8_t>(loopNo), static_cast<uint8_t>(a), slot.DBRef,
                          !slot.Description.isEmpty()});
    }
  };
  walk(panel.PeripheralLoop, 0);
  for (int l = 1; l <= panel.Loops.Count(); ++l) walk(*panel.Loops.Item(static_cast<uint8_t>(l)), l);
  return unkept;
}

// The address as the engineer knows it.
QString PlaceOf(const TUnkeptDevice& d) {
  return d.Loop == 0 ? QStringLiteral("Peripheral Address %1").arg(d.Address)
                     : QStringLiteral("Loop %1 Address %2").arg(d.Loop).arg(d.Address);
}

QString UnkeptDevicesWarning(const std::vector<TUnkeptDevice>& devices) {
  QStringList described, bare;
  for (const TUnkeptDevice& d : devices) (d.Described ? described : bare) << PlaceOf(d);
  QString text = QStringLiteral(
      "The configuration was saved, but a configuration file does not keep the type of a device without "
      "inputs and outputs.");
  if (!described.isEmpty())
    text += QStringLiteral("\nWhen the file is opened again, these addresses will have no device but keep "
                           "their description, zone, event and group:\n") +
            described.join(QStringLiteral(", "));
  if (!bare.isEmpty())
    text += QStringLiteral("\nThese addresses have no description and will be empty when the file is opened "
                           "again:\n") +
            bare.join(QStringLiteral(", "));
  return text;
}

// Tells the engineer of the devices the file has not kept, once for each device of
// this configuration and what the file loses of it: a later save says nothing more
// unless another such device came or the file now loses more of one (its description
// cleared, the whole address goes).
void TellOfUnkeptDevices(TLYPanel& panel) {
  std::vector<TUnkeptDevice> untold;
  for (const TUnkeptDevice& d : DevicesTheFileCannotKeep(panel)) {
    const uint8_t lost = d.Described ? TLYPanel::UNKEPT_TYPE : TLYPanel::UNKEPT_ADDRESS;
    if (panel.ToldUnkeptDevices.insert({d.Loop, d.Address, d.DBRef, lost}).second) untold.push_back(d);
    // The whole address lost takes the type with it: that smaller loss has been told too.
    panel.ToldUnkeptDevices.insert({d.Loop, d.Address, d.DBRef, TLYPanel::UNKEPT_TYPE});
  }
  if (!untold.empty()) MessageDlg(UnkeptDevicesWarning(untold), MsgType::Warning, mbOK);
}

}  // namespace

namespace {
QByteArray& KeptConfiguration() {
  static QByteArray bytes;
  return bytes;
}
TWrittenFile CurrentConfigurationBytes() {
  if (!CurrentPanel) return {{}, QStringLiteral("There is no configuration.")};
  return WriteConfigBytes(*CurrentPanel, TFileProtocol{ProtocolId, ProtocolVariant, ProtocolName});
}
}  // namespace

void NoteConfigurationKept(const QByteArray& bytes) { KeptConfiguration() = bytes; }

void NoteConfigurationKept() { KeptConfiguration() = CurrentConfigurationBytes().Bytes; }

bool ConfigurationChangedSinceKept() {
  const TWrittenFile now = CurrentConfigurationBytes();
  return !now.Error.isEmpty() || KeptConfiguration().isEmpty() || now.Bytes != KeptConfiguration();
}

bool SaveConfigFile(const QString& path) {
  if (!CurrentPanel) {
    MessageDlg("There is no configuration to save.", MsgType::Error, mbOK);
    return false;
  }
  const QString name = ConfigFileName(path);
  QString error;
  const TRefusalWatch refusals;
  // The open editor goes into the configuration from the rows it shows, also when its
  // table could not be written to the program folder: that folder's disk must not keep
  // the engineer from saving anywhere else.
  TStoreFromRowsShown fromRowsShown;
  try {
    if (MainWindowLink) MainWindowLink->StoreOpenEditor();
  } catch (const ETableFileFault& e) {
    // The editor's rows could not be stored: nothing is saved without them.
    error = e.Message();
  }
  if (error.isEmpty() && refusals.Refused()) {
    // What the engineer typed was refused (the reason is shown at its cell): the file
    // keeps what it held until the value is corrected or the cell left as it is.
    if (MainWindowLink) MainWindowLink->RestoreEditorRow();
    return false;
  }
  TWrittenFile data;
  if (error.isEmpty()) {
    data = CurrentConfigurationBytes();
    error = data.Error;
  }
  QString folderNotSynced;
  if (error.isEmpty()) {
    // The old file is replaced only once the new one is written whole.
    SaveFileWhole(name, data.Bytes, error, &folderNotSynced);
  }
  if (MainWindowLink) MainWindowLink->RestoreEditorRow();
  if (!error.isEmpty()) {
    MessageDlg("The configuration could not be saved to " + name + ":\n" + error +
                   "\nThe file was not changed.",
               MsgType::Error, mbOK);
    return false;
  }
  NoteConfigurationKept(data.Bytes);
  // The file is saved; what did not go as it should beside it is told as such.
  QStringList notes;
  if (!fromRowsShown.Faults().isEmpty())
    notes << fromRowsShown.Faults().join('\n') + "\n" + TableFileBehindNote;
  if (!folderNotSynced.isEmpty())
    notes << "Its folder could not be synced: " + folderNotSynced +
                 "\nThe file may be lost if the power fails before the system has written the folder.";
  if (!notes.isEmpty())
    MessageDlg("The configuration was saved to " + name + ".\n" + notes.join('\n'), MsgType::Warning, mbOK);
  // The configuration keeps such devices; the engineer is told that the file does not.
  TellOfUnkeptDevices(*CurrentPanel);
  return true;
}
