/*
 * Builds the fixtures the file tests share: a catalogue of known device types, a fully populated
 * five-loop panel for round trips, a field-by-field panel comparison, and byte builders for device
 * records and whole configuration files. FileTest::SetUp resets the globals that the reader and
 * writer use, installs the catalogue, window link and printer hook, and gives each test its own
 * folder. TearDown frees the panel and removes the catalogue and hooks again. BuildFile wraps
 * DeviceRecord output in a fixed header and the binary sections that follow it.
 */
#include "FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ConfigFile.h"
#include "DeviceCatalogue.h"
#include "Globals.h"
#include "UsedPatterns.h"
#include "Utilities.h"
#include "classTPanel.h"

// Packs the fields into one 32-bit reference: the specification from bit 0, the raw type from bit
// 6, the base type from bit 14, the family from bit 19 and the protocol from bit 26. No field is
// masked, so a value wider than its gap spills into the next field. Example: (2, 1, 6, 240, 0)
// gives 0x08000000 | 0x80000 | 0x18000 | 0x3C00 = 0x0809BC00.
uint32_t MakeDBRef(unsigned protocol, unsigned family, unsigned baseType, unsigned rawType,
                   unsigned spec) {
  return (protocol << 26) | (family << 19) | (baseType << 14) | (rawType << 6) | spec;
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each row holds a DBRef, the old type number that version-0 files store (0 where there is none)
// and extra values. VersionFile writes 5108, 5102 and 5203 for its three devices, so those rows
// let the old numbers be converted.
std::unique_ptr<TListDeviceCatalogue> MakeTestCatalogue() {
  auto c = std::make_unique<TListDeviceCatalogue>();
  c->Append({Cat::MaltrexMcp, 5108, {}});
  c->Append({Cat::MaltrexOpt, 5106, {}});
  c->Append({Cat::MaltrexSounder, 5102, {}});
  c->Append({Cat::MaltrexIO, 5203, {}});
  c->Append({Cat::ApolloOpt, 0, {}});
  c->Append({Cat::NittanOpt, 0, {}});
  c->Append({Cat::HochikiOpt, 2106, {}});
  c->Append({Cat::OffsetFrom, 0, {{"ConvertOffset612to614", 3}}});
  c->Append({Cat::OffsetFrom + 3, 0, {}});
  c->Append({Cat::New623425, 0, {}});
  return c;
}

namespace {

// Fills a slot from its loop and address alone, so two calls with the same arguments give equal
// slots. The description is cut or padded with dots to exactly 20 characters, the width the reader
// keeps, so a save and load leaves it unchanged.
void Place(TAddressSlot& s, int loop, int a) {
  s.Description = QByteArray::number(loop) + "/" + QByteArray::number(a) + " Corridor East";
  s.Description = s.Description.left(20).leftJustified(20, '.');
  s.Zone = static_cast<uint16_t>((a + loop * 7) % 200 + 1);
  s.Event = static_cast<uint16_t>(a * 3 + loop);
  s.Group = static_cast<uint8_t>(a % 16);
  const bool peripheral = loop == 0;
  // Address modulo 4 picks the device kind, so every kind appears on every loop.
  switch (a % 4) {
    case 0:  // a call point
      s.Set(Cat::MaltrexMcp, 20, 8, 1, 0, false, false);
      s.InputPoints.Item(1)->Action = static_cast<uint8_t>(a % 13);
      break;
    case 1:  // a sensor with a base sounder
      s.Set(Cat::MaltrexOpt, 21, 6, 1, 1, false, true);
      s.InputPoints.Item(1)->HasSensBand = true;
      s.InputPoints.Item(1)->SensBand = static_cast<uint8_t>(a % 5 + 1);
      s.InputPoints.Item(1)->PreAlarmLevel = 40;
      s.InputPoints.Item(1)->AlarmLevel = 55;
      break;
    case 2:  // a sounder, some with fault warning
      s.Set(Cat::MaltrexSounder, 22, 2, 0, 1, false, false);
      // Only numbered loops get a fault warning: DeviceRecord and the writer give peripheral-loop
      // records no fault-warning byte, so it could not survive a round trip there.
      if (!peripheral && a % 8 == 2) s.SetFaultWarning();
      break;
    default:  // an I/O unit of four inputs and three outputs, expanded
      s.Set(Cat::MaltrexIO, 23, 3, 4, 3, true, false);
      for (int j = 1; j <= 4; ++j) {
        auto* in = s.InputPoints.Item(j);
        in->Action = static_cast<uint8_t>(j + 2);
        in->HasSensBand = j % 2 == 1;
        in->SensBand = 0;
      }
      break;
  }
  // Runs once per output the Set above created; a call point has none, so the loop is skipped for
  // it.
  for (int k = 1; k <= s.OutputPoints.Count(); ++k) {
    auto* o = s.OutputPoints.Item(k);
    o->Pattern = static_cast<uint8_t>((a + k) % 200 + 1);
    o->PrimaryEvent = static_cast<uint16_t>(1000 + a + k);
    o->PulseEvent = static_cast<uint16_t>(2000 + a);
    o->Silence = (a + k) % 2 == 0;
    o->Evac = a % 3 != 0;
    o->Pulse = k == 2;
    // The peripheral loop always reads back level 4 and mode 0, so only those values round-trip
    // there.
    o->Level = peripheral ? 4 : static_cast<uint8_t>((a + k) % 10 + 1);
    o->Mode = peripheral ? 0 : static_cast<uint8_t>(k);
  }
}

}  // namespace

// Builds a configuration with every slot, zone text, onboard output, pattern and logic sequence
// filled, so a save holds every record kind. The notes contain "protocol=2" to check that the
// header reader does not take it for the protocol key.
std::unique_ptr<TLYPanel> BuildMaximalPanel() {
  auto p = std::make_unique<TLYPanel>(PanelTypes::FiveLoop, LoopProtocols::Maltrex);
  auto& s = p->Settings;
  s.NetworkAddress = 7;
  s.SoftwareVersion.Number = 834;
  s.SoftwareVersion.Letter = 'B';
  s.ProjectNumber = "P-2041";
  s.ProjectName = "Northgate Hospital";
  s.ServicePhoneNo = "0161 496 0000";
  s.SiteLocation = "Block C, level 2";
  s.Notes = "Commissioned March~Call points tested~see protocol=2 notes~~Last line~";
  for (int a = 1; a <= p->PeripheralLoop.Slots.Count(); ++a) Place(*p->PeripheralLoop.Item(a), 0, a);
  for (int l = 1; l <= p->Loops.Count(); ++l)
    for (int a = 1; a <= p->Loops.Item(l)->Slots.Count(); ++a) Place(*p->Loops.Item(l)->Item(a), l, a);
  for (int i = 1; i <= p->OnboardOutputs.Count(); ++i) {
    auto* o = p->OnboardOutputs.Item(i);
    o->PrimaryEvent = static_cast<uint16_t>(300 + i);
    o->PulseEvent = static_cast<uint16_t>(400 + i);
    o->Evac = i % 2 == 0;
  }
  for (int z = 1; z <= p->Zones.Count(); ++z)
    *p->Zones.Item(z) = ("Zone " + QByteArray::number(z) + " Stair West Wing").left(20);
  // Patterns 1 to 12 in use, with many runs each.
  for (int pat = 1; pat <= 12; ++pat) {
    auto* rp = p->RingingPatterns.Item(pat);
    rp->SetRange(1, 200, 0, 0);
    // Example: pattern 12 has 17 runs, each 200 / 17 = 11 zones apart and 5 zones long after its
    // start; pattern 1 has 40 runs 5 zones apart, each 2 long.
    const int runs = pat == 1 ? 40 : 5 + pat;
    for (int k = 0; k < runs; ++k) {
      const int start = 1 + k * (200 / runs);
      const int end = start + 200 / runs / 2;
      // The delay k * 30 is taken modulo 1801, so it never exceeds 1800.
      rp->SetRange(static_cast<uint16_t>(start), static_cast<uint16_t>(end),
                   static_cast<uint8_t>((k + pat) % 8), static_cast<uint16_t>(k * 30 % 1801));
    }
  }
  for (int q = 1; q <= p->EventLogic.Count(); ++q) {
    auto* seq = p->EventLogic.Item(q);
    seq->Logic = static_cast<uint8_t>(q % 3);
    for (int j = 1; j <= seq->CauseCount; ++j) seq->SetCause(j, static_cast<uint16_t>(q * 100 + j));
    seq->EffectEvent = static_cast<uint16_t>(5000 + q);
    seq->TimeDelay = static_cast<uint16_t>(q * 10);
  }
  return p;
}

namespace {
// An ASSERT here returns only from this helper, so ExpectPanelsEqual goes on to the next loop
// after a count mismatch.
void ExpectLoopsEqual(const TLoop& a, const TLoop& b, int loop) {
  ASSERT_EQ(a.Slots.Count(), b.Slots.Count()) << "loop " << loop;
  for (int n = 1; n <= a.Slots.Count(); ++n) {
    const TAddressSlot& x = *a.Item(n);
    const TAddressSlot& y = *b.Item(n);
    SCOPED_TRACE(testing::Message() << "loop " << loop << " address " << n);
    EXPECT_EQ(x.DBRef, y.DBRef);
    EXPECT_EQ(x.RawType, y.RawType);
    EXPECT_EQ(x.BaseType, y.BaseType);
    EXPECT_EQ(x.Expanded, y.Expanded);
    EXPECT_EQ(x.BaseSounder, y.BaseSounder);
    EXPECT_EQ(x.FaultWarning, y.FaultWarning);
    EXPECT_EQ(x.Description, y.Description);
    EXPECT_EQ(x.Zone, y.Zone);
    EXPECT_EQ(x.Event, y.Event);
    EXPECT_EQ(x.Group, y.Group);
    EXPECT_TRUE(x.InputPoints == y.InputPoints);
    EXPECT_TRUE(x.OutputPoints == y.OutputPoints);
  }
}
}  // namespace

// Compares only what the panel itself holds; globals such as PanelType or UsedPatterns are checked
// by the tests themselves.
void ExpectPanelsEqual(const TLYPanel& a, const TLYPanel& b) {
  const auto &s = a.Settings, &t = b.Settings;
  EXPECT_EQ(s.NetworkAddress, t.NetworkAddress);
  EXPECT_EQ(s.SoftwareVersion.Number, t.SoftwareVersion.Number);
  EXPECT_EQ(s.SoftwareVersion.Letter, t.SoftwareVersion.Letter);
  EXPECT_EQ(s.ProjectNumber, t.ProjectNumber);
  EXPECT_EQ(s.ProjectName, t.ProjectName);
  EXPECT_EQ(s.ServicePhoneNo, t.ServicePhoneNo);
  EXPECT_EQ(s.SiteLocation, t.SiteLocation);
  EXPECT_EQ(s.Notes, t.Notes);
  EXPECT_EQ(a.Loops.Protocol, b.Loops.Protocol);
  EXPECT_EQ(a.Loops.Variant, b.Loops.Variant);
  ASSERT_EQ(a.Loops.Count(), b.Loops.Count());
  ExpectLoopsEqual(a.PeripheralLoop, b.PeripheralLoop, 0);
  for (int l = 1; l <= a.Loops.Count(); ++l) ExpectLoopsEqual(*a.Loops.Item(l), *b.Loops.Item(l), l);
  EXPECT_TRUE(a.OnboardOutputs == b.OnboardOutputs);
  ASSERT_EQ(a.Zones.Count(), b.Zones.Count());
  for (int z = 1; z <= a.Zones.Count(); ++z) EXPECT_EQ(*a.Zones.Item(z), *b.Zones.Item(z)) << z;
  ASSERT_EQ(a.RingingPatterns.Count(), b.RingingPatterns.Count());
  for (int p = 1; p <= a.RingingPatterns.Count(); ++p) {
    const auto& x = *a.RingingPatterns.Item(p);
    const auto& y = *b.RingingPatterns.Item(p);
    ASSERT_EQ(x.Count(), y.Count()) << "pattern " << p;
    for (int i = 0; i < x.Count(); ++i) EXPECT_TRUE(*x.Get(i) == *y.Get(i)) << "pattern " << p;
  }
  ASSERT_EQ(a.EventLogic.Count(), b.EventLogic.Count());
  for (int q = 1; q <= a.EventLogic.Count(); ++q) {
    const auto& x = *a.EventLogic.Item(q);
    const auto& y = *b.EventLogic.Item(q);
    EXPECT_EQ(x.Logic, y.Logic);
    EXPECT_EQ(x.EffectEvent, y.EffectEvent);
    EXPECT_EQ(x.TimeDelay, y.TimeDelay);
    for (int j = 1; j <= x.CauseCount; ++j) EXPECT_EQ(x.GetCause(j), y.GetCause(j));
  }
}

namespace {
// Writes the low 16 bits of v, high byte first.
void Put16(QByteArray& b, unsigned v) {
  b.append(static_cast<char>((v >> 8) & 0xFF));
  b.append(static_cast<char>(v & 0xFF));
}
}  // namespace

// Lays out a record as the reader takes it: loop, address, input count, output count, description,
// zone, event and group, then, only with a device, base type, raw type, type, flags, four bytes
// per input, the optional fault-warning byte, mask and four fixed bytes. The leading length byte
// counts itself. Example: a description-only record with "Spare" has 4 + 5 + 5 = 14 body bytes and
// a length of 15.
QByteArray DeviceRecord(int version, const TDeviceRecordSpec& d) {
  QByteArray body;
  body.append(static_cast<char>(d.Loop));
  body.append(static_cast<char>(d.Address));
  body.append(static_cast<char>(d.HasDevice ? d.Inputs.size() : 0));
  body.append(static_cast<char>(d.HasDevice ? d.NOut : 0));
  body.append(d.Description);
  Put16(body, d.Zone);
  Put16(body, d.Event);
  body.append(static_cast<char>(d.Group));
  if (d.HasDevice) {
    body.append(static_cast<char>(d.BaseType));
    body.append(static_cast<char>(d.RawType));
    // Version 0 holds only the low 16 bits of the type; later versions hold all 32, high half
    // first.
    if (version == 0) {
      Put16(body, d.Type);
    } else {
      Put16(body, d.Type >> 16);
      Put16(body, d.Type & 0xFFFF);
    }
    body.append(static_cast<char>(d.Flags));
    for (const auto& in : d.Inputs) {
      body.append(static_cast<char>(in.Action));
      body.append(static_cast<char>(in.Pre));
      body.append(static_cast<char>(in.Alarm));
      body.append(static_cast<char>(in.Band));
    }
    // Later versions keep a fault-warning byte only on a numbered-loop device with no inputs and
    // at least one output; versions below 17 never have it.
    if (version >= 17 && d.Loop >= 1 && d.Inputs.isEmpty() && d.NOut >= 1)
      body.append(static_cast<char>(d.FaultWarning));
    body.append(static_cast<char>(d.Mask));
    body.append("\x01\x01\x00\x00", 4);
  }
  return static_cast<char>(body.size() + 1) + body;
}

// The header values are fixed text that tests change with QByteArray::replace, so their exact
// spelling here is what those replacements search for.
QByteArray BuildFile(const TFileSpec& f) {
  QByteArray b = "[general]\n; Fire Panel Configuration\n" + f.CommentLine + "\n";
  if (!f.VersionLine.isEmpty()) b += f.VersionLine + "\n";
  b += "\nproject_number=Old 1\nproject_name=Old site\nservice_phone_no=01234\n"
       "site_location=Basement\nnotes=first~second~\n\n";
  b += "panel_type=" + f.PanelType + "\nprotocol=" + f.Protocol + "\nvariant=" + f.Variant + "\n\n";
  b += "panel_network_address=12\npanel_software_ID=814-A\nnumber_of_device_loops=5\n";
  for (const auto& l : f.ExtraHeaderLines) b += l + "\n";
  b += "[binary]\n";
  b += f.Devices + '\xFF';
  b += f.ZoneTexts + '\xFF';
  // The onboard-output records have no end byte; the outputs section follows them directly and is
  // ended by 0xFF.
  b += QByteArray(12 * f.OnboardOutputs, '\0');
  b += f.Outputs + '\xFF';
  b += f.Patterns + '\xFF';
  b += QByteArray(25 * f.LogicSequences, '\0');
  return b;
}

void FileTest::SetUp() {
  FreeCurrentPanel();
  UsedPatterns.clear();
  PanelType = 1;
  ProtocolId = 0;
  ProtocolVariant = 0;
  ProtocolName.clear();
  MaxLoops = ActiveLoops = 0;
  CommsNetAddress = 1;
  MainWindowLink = &window;
  catalogue = MakeTestCatalogue();
  SetDeviceCatalogue(catalogue.get());
  SetPrinterNameHook([] { return QString("Office laser"); });
  // The static folder lives for the whole test run. Parameterised test names contain '/', which is
  // replaced so that each test gets one folder rather than nested ones.
  static QTemporaryDir dir;
  tempDir = dir.path() + "/" +
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                .replace('/', '_');
  QDir().mkpath(tempDir);
}

void FileTest::TearDown() {
  FreeCurrentPanel();
  MainWindowLink = nullptr;
  SetDeviceCatalogue(nullptr);
  SetPrinterNameHook({});
}

QString FileTest::TempPath(const QString& name) const { return tempDir + "/" + name; }

// Returns the path even when the open fails, so that the test goes on and fails at the load
// instead.
QString FileTest::WriteTemp(const QString& name, const QByteArray& bytes) {
  const QString path = TempPath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}
