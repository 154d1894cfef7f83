// Reading the configuration file into a new model, converting earlier versions.
// Every record is checked against the file's end, its own length and the model
// before anything of it is used; the first fault ends the read with its reason.
#include <QFile>
#include <stdexcept>
#include <vector>

#include "ConfigFile.h"
#include "DeviceCatalogue.h"
#include "TableSchemas.h"
#include "DeviceTypeConversion.h"
#include "Globals.h"
#include "Messages.h"
#include "Utilities.h"
#include "classTPanel.h"

namespace {

// Files larger than this, 16 × 1024 × 1024 = 16,777,216 bytes, are refused by LoadConfigFile
// before anything is read.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
// Input actions and the base type they are fixed for in files before version 17.
constexpr uint8_t McpBaseType = 8;
constexpr uint8_t ZoneFireAction = 2;
constexpr uint8_t ConfirmedFireAction = 9;

// Every format fault is thrown as this type. ReadConfigBytes catches it as std::exception and
// turns its text into the result's Error, so the message must be complete for the engineer.
struct EFormat : std::runtime_error {
  explicit EFormat(const QString& m) : std::runtime_error(m.toStdString()) {}
};

// Bounds-checked big-endian reading of one stretch of the file.
class TByteReader {
 public:
  // The reader keeps a pointer into bytes it does not own, so the array it reads must outlive it.
  // In ReadConfigBytes that array is the caller's QByteArray.
  TByteReader(const char* data, qsizetype size, QString what)
      : data_(data), size_(size), what_(std::move(what)) {}
  qsizetype Left() const { return size_ - pos_; }
  // What a read past the end is reported as.
  void SetWhat(const QString& what) { what_ = what; }
  // Each read first checks that enough bytes are left, then advances. A failed check throws, so no
  // partial value is ever returned.
  uint8_t Byte() {
    Need(1);
    return static_cast<uint8_t>(data_[pos_++]);
  }
  // The high byte is read into its own variable because C++ leaves the order of evaluating call
  // arguments unspecified. Writing BytesToWord(Byte(), Byte()) could swap the two bytes.
  uint16_t Word() {
    const uint8_t hi = Byte();
    return BytesToWord(hi, Byte());
  }
  // Two big-endian words, the first shifted up by 16. For example, the words 0x0009 and 0x8341
  // give 0x00098341. The separate local keeps the read order fixed, as in Word.
  uint32_t Long() {
    const uint32_t hi = Word();
    return hi << 16 | Word();
  }
  // A negative n from a caller's length arithmetic is refused by Need before any copy is made.
  AnsiString Text(qsizetype n) {
    Need(n);
    AnsiString s(data_ + pos_, n);
    pos_ += n;
    return s;
  }
  // The next n bytes as a reader of their own; this one moves past them.
  TByteReader Record(qsizetype n, const QString& what) {
    // The check names the record rather than the section, so a truncated file reports which record
    // was cut. The child reader is bounded at n bytes, so reads inside a record cannot run into
    // the next one. Any bytes the child leaves unread are skipped, because this reader has already
    // moved past all n.
    Need(n, what);
    TByteReader r(data_ + pos_, n, what);
    pos_ += n;
    return r;
  }

 private:
  void Need(qsizetype n) { Need(n, what_); }
  // Left() is never negative, so checking n < 0 and n > Left() together covers both a negative
  // count and a count past the end.
  void Need(qsizetype n, const QString& what) {
    if (n < 0 || n > Left()) throw EFormat("The file ends in the middle of " + what + ".");
  }
  const char* data_;
  qsizetype size_;
  qsizetype pos_ = 0;
  QString what_;
};

// The reader fills a freshly built panel section by section. The first fault throws, which leaves
// the model half-filled, and the caller then discards it.
class TConfigReader {
 public:
  TConfigReader(TLYPanel& panel, TUsedPatterns& used, uint16_t version, uint8_t protocolId,
                uint8_t variant, const TDeviceCatalogue* catalogue)
      : panel_(panel), used_(used), version_(version), protocolId_(protocolId),
        variant_(variant), catalogue_(catalogue) {}

  // The file has no offsets: each section starts where the previous one ended. These calls must
  // therefore follow the file's section order, and reordering them would misread everything after
  // the change.
  void ReadAll(TByteReader& in) {
    ReadDevices(in);
    ReadZoneText(in);
    ReadOutputs(in);
    ReadRingingPatterns(in);
    ReadEventLogic(in);
  }

 private:
  // Loop number 0 stands for the peripheral loop, and numbers 1 to Count() are the device loops.
  // For example, on a two-loop panel, loop 3 is refused.
  TLoop& LoopOf(uint8_t loopNo, const QString& what) {
    if (loopNo == 0) return panel_.PeripheralLoop;
    if (loopNo > panel_.Loops.Count())
      throw EFormat(QStringLiteral("%1 names loop %2, but the panel has %3 loop(s).")
                        .arg(what)
                        .arg(loopNo)
                        .arg(panel_.Loops.Count()));
    return *panel_.Loops.Item(loopNo);
  }

  // Addresses run from 1 to the loop's slot count. Address 0 is refused on every loop, including
  // the peripheral loop.
  TAddressSlot& SlotOf(uint8_t loopNo, uint8_t address, const QString& what) {
    TLoop& loop = LoopOf(loopNo, what);
    if (address < 1 || address > loop.Slots.Count())
      throw EFormat(QStringLiteral("%1 names address %2 on loop %3, which has addresses 1 to %4.")
                        .arg(what)
                        .arg(address)
                        .arg(loopNo)
                        .arg(loop.Slots.Count()));
    return *loop.Item(address);
  }

  // The catalogue is fetched only when a device type is read. A file whose records hold no devices
  // therefore reads without one, and a missing catalogue fails only at the first device.
  const TDeviceCatalogue& Catalogue() {
    if (!catalogue_)
      throw EFormat("The device catalogue \"SupportedDevices\" is not available, so the "
                    "devices of the file cannot be read.");
    return *catalogue_;
  }

  // The two type bytes are always consumed so the position stays right. In version 0 files they
  // are then overwritten by the values derived from the 16-bit type number. That number is two
  // bytes shorter than the 32-bit reference of later versions, which is why ReadDevices uses a
  // fixed part of 20 rather than 22 for them. Versions 1 to 11 have one particular reference
  // replaced by another, and version 12 references are shifted by the catalogue's conversion
  // offset.
  uint32_t ReadDeviceType(TByteReader& rec, uint8_t& baseType, uint8_t& rawType) {
    baseType = rec.Byte();
    rawType = rec.Byte();
    uint32_t dbref;
    if (version_ == 0) {
      // The oldest files carry a 16-bit type number; the types follow from it.
      dbref = ConvertOldDeviceType(rec.Word(), protocolId_, variant_, Catalogue());
      baseType = static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::BaseType));
      rawType = static_cast<uint8_t>(GetDBRefField(dbref, DBRefField::RawType));
    } else {
      dbref = rec.Long();
      if (version_ == 12) ConvertOffsetDBRef(ToAnsi(SupportedDevicesFields::ConvertOffset612to614), dbref, Catalogue());
      if (version_ >= 1 && version_ <= 11 && dbref == 623424) dbref = 623425;
    }
    MapUnknownDBRef(dbref, Catalogue());
    return dbref;
  }

  // The length byte counts itself, so the record body is l − 1 bytes. An address without a device
  // needs 10 bytes: length, loop, address, input count, output count, zone (2), event (2) and
  // group. With a device, the fixed 22 add the two types, the 4-byte reference, flags, the mask
  // and 4 closing bytes. For example, version 17 with 2 inputs and l = 52 gives 52 − 22 − 8 = 22
  // text bytes.
  void ReadDevices(TByteReader& in) {
    in.SetWhat("the device section");
    const int fixedPart = version_ == 0 ? 20 : 22;
    for (int n = 1;; ++n) {
      const QString what = QStringLiteral("device record %1").arg(n);
      const uint8_t l = in.Byte();
      if (l == FileEndOfSection) return;
      if (l < 10)
        throw EFormat(QStringLiteral("The length of %1 is %2, shorter than a device record can be.")
                          .arg(what)
                          .arg(l));
      TByteReader rec = in.Record(l - 1, what);
      const uint8_t loopNo = rec.Byte();
      const uint8_t address = rec.Byte();
      const uint8_t nIn = rec.Byte();
      const uint8_t nOut = rec.Byte();
      const bool hasDevice = nIn != 0 || nOut != 0;
      // Only a device with outputs and no inputs, on a device loop, in version 17 or later, has
      // the extra fault-warning byte. It adds one to the length.
      const bool faultByte = hasDevice && nIn == 0 && nOut >= 1 && version_ >= 17 && loopNo >= 1;
      const int t = hasDevice ? l - fixedPart - 4 * nIn - (faultByte ? 1 : 0) : l - 10;
      // For example, l = 25 with 2 inputs gives 25 − 22 − 8 = −5, which is refused here before the
      // text read.
      if (t < 0)
        throw EFormat(QStringLiteral("The length of %1 (%2) is too short for its %3 input(s).")
                          .arg(what)
                          .arg(l)
                          .arg(nIn));
      TAddressSlot& slot = SlotOf(loopNo, address, what);
      const AnsiString text = rec.Text(t);
      const uint16_t zone = rec.Word();
      const uint16_t event = rec.Word();
      const uint8_t group = rec.Byte();
      // Text longer than the model holds is cut to FileTextWidth. The whole t bytes were still
      // read, so the position is unaffected.
      slot.Description = text.left(FileTextWidth);
      slot.Zone = zone;
      slot.Event = event;
      slot.Group = group;
      if (!hasDevice) continue;
      uint8_t baseType, rawType;
      const uint32_t dbref = ReadDeviceType(rec, baseType, rawType);
      const uint8_t flags = rec.Byte();
      slot.Set(dbref, rawType, baseType, nIn, nOut, TestBit(flags, 3) != 0, TestBit(flags, 1) != 0);
      for (int j = 1; j <= nIn; ++j) {
        TInputPoint& p = *slot.InputPoints.Item(j);
        p.Action = rec.Byte();
        p.PreAlarmLevel = rec.Byte();
        p.AlarmLevel = rec.Byte();
        p.SensBand = rec.Byte();
        // Before version 17 a call point's zone fire meant what is now a confirmed fire.
        if (loopNo >= 1 && version_ < 17 && baseType == McpBaseType && p.Action == ZoneFireAction)
          p.Action = ConfirmedFireAction;
      }
      if (faultByte) {
        const uint8_t fw = rec.Byte();
        // Only values 1 to 127 set the warning; 0 and 128 to 255 leave the fresh slot as it was
        // built.
        if (fw >= 1 && fw <= 127) slot.SetFaultWarning();
      }
      // Bit j − 1 belongs to input j, so only inputs 1 to 8 can take a value from the mask. For
      // example, mask 0x05 marks inputs 1 and 3.
      const uint8_t mask = rec.Byte();
      for (int j = 1; j <= nIn && j <= 8; ++j)
        slot.InputPoints.Item(j)->HasSensBand = TestBit(mask, j - 1) != 0;
      // Four constant bytes close the record; the length passes over them.
    }
  }

  // The length counts the length byte and the zone byte, so the text is l − 2 bytes. A record with
  // l = 2 sets the zone's text to empty.
  void ReadZoneText(TByteReader& in) {
    in.SetWhat("the zone text section");
    for (int n = 1;; ++n) {
      const QString what = QStringLiteral("zone text record %1").arg(n);
      const uint8_t l = in.Byte();
      if (l == FileEndOfSection) return;
      if (l < 2)
        throw EFormat(QStringLiteral("The length of %1 is %2, shorter than a zone text record can be.")
                          .arg(what)
                          .arg(l));
      TByteReader rec = in.Record(l - 1, what);
      const uint8_t zone = rec.Byte();
      if (zone < 1 || zone > panel_.Zones.Count())
        throw EFormat(QStringLiteral("%1 names zone %2, but the panel has zones 1 to %3.")
                          .arg(what)
                          .arg(zone)
                          .arg(panel_.Zones.Count()));
      *panel_.Zones.Item(zone) = rec.Text(l - 2).left(FileTextWidth);
    }
  }

  // Each call consumes exactly 9 bytes: flags, the two pattern bytes, two words, level and mode.
  // Level and mode are read even when they are ignored, so the position stays right; in that case
  // they become 4 and 0.
  static void ApplyOutput(TByteReader& rec, TOutputPoint& o, bool levelAndMode) {
    const uint8_t flags = rec.Byte();
    rec.Byte();  // the high byte of the pattern number
    o.Pattern = rec.Byte();
    o.PrimaryEvent = rec.Word();
    o.PulseEvent = rec.Word();
    const uint8_t level = rec.Byte();
    const uint8_t mode = rec.Byte();
    o.Silence = TestBit(flags, 1) != 0;
    o.Evac = TestBit(flags, 2) != 0;
    o.Pulse = TestBit(flags, 3) != 0;
    o.Level = levelAndMode ? level : 4;
    o.Mode = levelAndMode ? mode : 0;
  }

  // The onboard outputs are a fixed run of 12-byte records with no end mark: 3 unused leading
  // bytes plus the 9 bytes ApplyOutput reads. Each loop output record has its loop byte outside
  // the record, which doubles as the end mark, followed by 11 bytes: address, output number and
  // the 9.
  void ReadOutputs(TByteReader& in) {
    in.SetWhat("the output section");
    for (int i = 1; i <= panel_.OnboardOutputs.Count(); ++i) {
      TByteReader rec = in.Record(12, QStringLiteral("onboard output record %1").arg(i));
      rec.Text(3);
      ApplyOutput(rec, *panel_.OnboardOutputs.Item(static_cast<uint8_t>(i)), false);
    }
    for (int n = 1;; ++n) {
      const QString what = QStringLiteral("output record %1").arg(n);
      const uint8_t loopNo = in.Byte();
      if (loopNo == FileEndOfSection) return;
      TByteReader rec = in.Record(11, what);
      const uint8_t address = rec.Byte();
      const uint8_t k = rec.Byte();
      TAddressSlot& slot = SlotOf(loopNo, address, what);
      if (k < 1 || k > slot.OutputPoints.Count())
        throw EFormat(QStringLiteral("%1 names output %2 of loop %3, address %4, which has %5 output(s).")
                          .arg(what)
                          .arg(k)
                          .arg(loopNo)
                          .arg(address)
                          .arg(slot.OutputPoints.Count()));
      // Only device-loop outputs keep their level and mode; peripheral-loop outputs take the
      // defaults.
      ApplyOutput(rec, *slot.OutputPoints.Item(k), loopNo != 0);
    }
  }

  // A record is 9 bytes. The first byte is read alone because it may be the section's end mark;
  // otherwise it is the high byte of the pattern number, followed by 8 more: low byte, start zone,
  // end zone, mode and delay.
  void ReadRingingPatterns(TByteReader& in) {
    in.SetWhat("the ringing pattern section");
    // The records of one pattern follow one another; they are written to it together,
    // in file order, when the next pattern begins or the section ends.
    uint16_t pattern = 0;
    std::vector<TZonalSetting> runs;
    auto writeRuns = [&] {
      if (pattern != 0) panel_.RingingPatterns.Item(pattern)->SetRanges(runs);
      runs.clear();
    };
    for (int n = 1;; ++n) {
      // Texts for a refusal only: a file holds tens of thousands of these records.
      auto what = [n] { return QStringLiteral("ringing pattern record %1").arg(n); };
      const uint8_t hi = in.Byte();
      if (hi == FileEndOfSection) break;
      // An empty description is passed when 8 bytes remain, because then the check cannot fail,
      // and this avoids formatting a text for every record.
      TByteReader rec = in.Record(8, in.Left() >= 8 ? QString() : what());
      const uint16_t p = BytesToWord(hi, rec.Byte());
      if (p < 1 || p > panel_.RingingPatterns.Count())
        throw EFormat(QStringLiteral("%1 names ringing pattern %2, but the panel has patterns 1 to %3.")
                          .arg(what())
                          .arg(p)
                          .arg(panel_.RingingPatterns.Count()));
      const uint16_t start = rec.Word();
      const uint16_t end = rec.Word();
      const uint8_t mode = rec.Byte();
      const uint16_t delay = rec.Word();
      const int zones = panel_.Zones.Count();
      // Each end of a run must lie within 1 to the zone count. Whether start comes before end is
      // not checked.
      if (start < 1 || start > zones || end < 1 || end > zones)
        throw EFormat(QStringLiteral("%1 names zones %2 to %3, but the panel has zones 1 to %4.")
                          .arg(what())
                          .arg(start)
                          .arg(end)
                          .arg(zones));
      // Pattern 0 marks that nothing is pending yet, so the first record writes nothing.
      // AddUsedPattern runs each time the pattern number changes, so a pattern whose records are
      // split by another pattern's records is added again.
      if (p != pattern) {
        writeRuns();
        pattern = p;
        AddUsedPattern(used_, panel_, p, false);
      }
      runs.push_back(TZonalSetting(start, end, mode, delay));
    }
    writeRuns();
  }

  // Each sequence is a fixed 25 bytes: 10 causes of 2 bytes, the effect word, the logic byte and
  // the delay word. All 10 causes are read to keep the position, but only the first CauseCount are
  // stored. Bytes after the last sequence are not examined.
  void ReadEventLogic(TByteReader& in) {
    for (int s = 1; s <= panel_.EventLogic.Count(); ++s) {
      TByteReader rec = in.Record(25, QStringLiteral("logic sequence %1").arg(s));
      TLogicSequence& seq = *panel_.EventLogic.Item(static_cast<uint16_t>(s));
      for (uint8_t j = 1; j <= 10; ++j) {
        const uint16_t cause = rec.Word();
        if (j <= seq.CauseCount) seq.SetCause(j, cause);
      }
      seq.EffectEvent = rec.Word();
      seq.Logic = rec.Byte();
      seq.TimeDelay = rec.Word();
    }
  }

  TLYPanel& panel_;
  TUsedPatterns& used_;
  uint16_t version_;
  uint8_t protocolId_, variant_;
  const TDeviceCatalogue* catalogue_;
};

}  // namespace

// A refused version's message is moved into Error and cleared from Version. LoadConfigFile shows a
// non-empty Version.Message as a warning, so leaving it would show the refusal twice.
TReadFile ReadConfigBytes(const QByteArray& file, const TDeviceCatalogue* catalogue,
                          uint8_t networkAddress) {
  TReadFile result;
  const TFileHeader header = SplitFileHeader(file);
  result.Version = CheckFileVersion(header.Lines);
  if (result.Version.Refused) {
    result.Error = result.Version.Message;
    result.Version.Message.clear();
    return result;
  }
  if (!header.HasBinary()) {
    result.Error = "It is not a panel configuration file: it has no \"[binary]\" line.";
    return result;
  }
  const TGeneralSettings g = ReadGeneralSettings(header.Lines);
  // Both building and reading run inside the try. The model reaches the result only after the
  // whole read succeeds, so a fault leaves the result with an Error and no model.
  try {
    auto built = BuildNewPanelFor(g.PanelType, g.ProtocolId, g.ProtocolVariant, networkAddress);
    if (!built) {
      result.Error = NoModelForProtocolMessage(g.ProtocolId, g.ProtocolVariant);
      return result;
    }
    TNewPanel model = std::move(*built);
    auto& s = model.Panel->Settings;
    s.NetworkAddress = g.NetworkAddress;
    s.SoftwareVersion.Number = g.SoftwareNumber;
    s.SoftwareVersion.Letter = g.SoftwareLetter;
    s.ProjectNumber = g.ProjectNumber;
    s.ProjectName = g.ProjectName;
    s.ServicePhoneNo = g.ServicePhoneNo;
    s.SiteLocation = g.SiteLocation;
    s.Notes = g.Notes;
    // The binary part starts right after the header and runs to the end of the file. Its own
    // sections and end marks decide where each part stops.
    TByteReader in(file.constData() + header.BinaryStart, file.size() - header.BinaryStart,
                   "the file");
    TConfigReader(*model.Panel, model.UsedPatterns, result.Version.Version, g.ProtocolId,
                  g.ProtocolVariant, catalogue)
        .ReadAll(in);
    result.Model = std::move(model);
  } catch (const std::exception& e) {
    result.Error = QString::fromUtf8(e.what());
  }
  return result;
}

// Any failure shows a message and returns false before InstallNewPanel, so the configuration
// already open stays in place.
bool LoadConfigFile(const QString& path) {
  QFile f(path);
  QString error;
  QByteArray bytes;
  if (!f.open(QIODevice::ReadOnly))
    error = "It cannot be opened: " + f.errorString();
  else if (f.size() > MaxFileSize)
    error = "It is far larger than any panel configuration file.";
  else
    bytes = f.readAll();
  f.close();
  TReadFile r;
  if (error.isEmpty()) {
    // The installed catalogue, else the one of the open working tables.
    std::unique_ptr<TListDeviceCatalogue> fromTables;
    const TDeviceCatalogue* catalogue = DeviceCatalogue();
    if (!catalogue) {
      try {
        fromTables = CatalogueFromWorkingTables();
      } catch (const std::exception& e) {
        error = "The device catalogue cannot be read: " + QString::fromUtf8(e.what());
      }
      // fromTables keeps the catalogue alive until ReadConfigBytes returns. If building it threw,
      // the pointer is null, but the file is still read so that its version warning can be shown.
      // The catalogue fault then takes precedence over r.Error below.
      catalogue = fromTables.get();
    }
    r = ReadConfigBytes(bytes, catalogue, CommsNetAddress);
    if (!r.Version.Message.isEmpty()) MessageDlg(r.Version.Message, MsgType::Warning, mbOK);
    // A refused version shows its reason on its own as a warning, without the "cannot be read"
    // frame.
    if (r.Version.Refused) {
      MessageDlg(r.Error, MsgType::Warning, mbOK);
      return false;
    }
    if (error.isEmpty()) error = r.Error;
  }
  if (!error.isEmpty()) {
    MessageDlg("The file " + path + " cannot be read.\n" + error +
                   "\nThe configuration that was open is unchanged.",
               MsgType::Error, mbOK);
    return false;
  }
  InstallNewPanel(std::move(r.Model));
  return true;
}
