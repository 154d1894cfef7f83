// Every device type of the shipped catalogue, on every loop protocol and variant and at
// every panel software that changes how a device travels: sent to the simulated panel,
// received into a new configuration, each device comes back as the catalogued type the
// table of ReceivedTypes.h names, and the loop editor's device list shows it by that
// name.
//
// The panel reports each device's family as a real panel does (the catalogue's family of
// the device), and, on further runs of the same devices, every other family a panel can
// report for them (an Apollo device of the XP90 family or one without family bits, a
// protocol-5 sounder reported as a sounder base or not), with the base sounder fitted and
// not: whatever of that the panel reports, the device is the same catalogued type.
//
// The send and the receive are the transfer sessions of the dialog, run request by
// request against the simulated panel through its own frame codec, without the dialog
// and the serial line (the end-to-end tests through the main window cover those): the
// whole table runs in seconds.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "DeviceCapabilities.h"
#include "DeviceLookups.h"
#include "NearestDeviceType.h"
#include "PanelCopy.h"
#include "PanelDeviceFamilies.h"
#include "PanelPrompts.h"
#include "ReceivedTypes.h"
#include "RichConfiguration.h"
#include "TempProgramFolder.h"
#include "TransferRequests.h"
#include "TransferSession.h"
#include "classTPanel.h"

namespace {

constexpr uint32_t kPeripheralCode = 15;

struct LoopCase {
  const char* name;
  TLpProtocolDetails row;
  uint32_t catalogueCode;  // the catalogue's protocol code of the loop's device types
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

const LoopCase kLoops[] = {
    {"Apollo", LoopProtocols::Apollo, 0},   {"Hochiki", LoopProtocols::Hochiki, 2},
    {"Nittan", LoopProtocols::Nittan, 3},   {"Maltrex", LoopProtocols::Maltrex, 5},
    {"Tovan", LoopProtocols::Tovan, 6},     {"Kestova", LoopProtocols::Kestova, 5},
    {"Brennic", LoopProtocols::Brennic, 8},
};

// Panel software on both sides of every number that changes how a device travels: the
// protocol-5 relay window 778 to 800 and its end at 818, the Hochiki setting bytes at
// 824, the Apollo base sounders at 826, the call point's action at 834.
const int kSoftware[] = {777, 778, 800, 801, 817, 818, 823, 824, 825, 826, 833, 834};

// One run of every catalogued type of the loop: what the panel reports of each device's
// family (nothing set: the device's own family, as a real panel reports it), and whether
// the base sounders are as the loop editor fits them or the other way round.
struct FamilyReport {
  const char* name;
  std::optional<quint8> bits;
  bool baseSounderFlipped;
};
QList<FamilyReport> FamilyReports(quint8 protocol) {
  QList<FamilyReport> runs{FamilyReport{"own family", std::nullopt, false},
                           FamilyReport{"own family, base sounders flipped", std::nullopt, true}};
  if (protocol == LoopProtocols::Apollo.Protocol) {
    runs.append(FamilyReport{"no family bits", quint8(0), false});
    runs.append(FamilyReport{"XP90", quint8(0x10), true});
    runs.append(FamilyReport{"XP95", quint8(0x20), false});
    runs.append(FamilyReport{"Discovery", quint8(0x40), true});
  }
  if (protocol == LoopProtocols::Maltrex.Protocol) {
    runs.append(FamilyReport{"sounder base bit", quint8(0x40), false});
    runs.append(FamilyReport{"no family bits", quint8(0), true});
  }
  return runs;
}

// The engineer's answers: Yes to the questions these transfers ask, and a failure for
// anything else.
class TransferQuestions : public TNoPrompts {
 public:
  bool ConfirmWarning(const QString& text) override {
    const bool expected = text == QString::fromLatin1(TransferTexts::OverwritePanel) ||
                          text == QString::fromLatin1(TransferTexts::OverwritePC) ||
                          text == QString::fromLatin1(TransferTexts::ApolloSounders);
    EXPECT_TRUE(expected) << "unexpected question: " << text.toStdString();
    return expected;
  }
  void Warn(const QString& text) override { ADD_FAILURE() << "unexpected warning: " << text.toStdString(); }
};

// One request to the simulated panel and its answer, through the panel's own frame
// codec; empty when the panel does not answer.
AnsiString AskSimulatedPanel(SimulatedConfigPanel& sim, TTransferRequest request, const AnsiString& data) {
  QByteArray wire;
  sim.Output = [&wire](const QByteArray& bytes) { wire += bytes; };
  sim.Feed(SimulatedPanel::EncodeFrame(SimulatedPanel::REQUEST_SOP, sim.Address(), 0,
                                       TransferRequestCommand(request), data));
  sim.Output = nullptr;
  return wire.isEmpty() ? AnsiString() : AnsiString(SimulatedPanel::DecodeFrame(wire).data);
}

// A whole transfer in one direction, as the transfer dialog runs it: the panel
// information, the engineer's start, then every request the session asks for until it
// completes; the model is normalised before a send and after a receive.
void RunTransferSession(TLYPanel& panel, TTransferSession& session, SimulatedConfigPanel& sim, quint8 direction) {
  auto ask = [&](TTransferRequest r) { return AskSimulatedPanel(sim, r, session.RequestData(r)); };
  if (direction == TTransferSession::TO_PANEL) panel.Normalise();
  session.ResetForm(direction);
  auto info = session.HandlePanelInfo(ask(TTransferRequest::GetInfo));
  ASSERT_NE(info, TTransferSession::InfoResult::Ignored);
  if (info == TTransferSession::InfoResult::ReadNameService) {
    ASSERT_TRUE(session.HandleNameService(ask(TTransferRequest::GetNameService)));
  }
  AnsiString phase;
  ASSERT_TRUE(direction == TTransferSession::TO_PANEL ? session.CheckUpload(phase) : session.CheckDownload(phase));
  session.SetProgressMax();
  session.PhaseText = phase;
  TTransferStep step = session.HandleReply(TTransferRequest::SetLCD, ask(TTransferRequest::SetLCD));
  for (int n = 0; step.What != TTransferStep::Complete; ++n) {
    ASSERT_LT(n, 10000) << "the transfer does not end";
    ASSERT_NE(step.What, TTransferStep::Wait);
    if (step.What == TTransferStep::Phase) {
      session.PhaseText = step.PhaseText;
      step = session.HandleReply(TTransferRequest::SetLCD, ask(TTransferRequest::SetLCD));
    } else {
      step = session.HandleReply(step.Request, ask(step.Request));
    }
  }
  session.Complete();
  if (direction == TTransferSession::TO_PC) {
    session.CloseReceive();
    panel.Normalise();
  }
}

// The shipped catalogue, read once.
class ReceivedDeviceTypes : public ::testing::TestWithParam<std::tuple<LoopCase, int>> {
 protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<TempProgramFolder>();
    folder->CopyShippedFiles();
    catalogue = std::make_unique<TTable>(TableSchemas::SupportedDevices());
    catalogue->Open();
    for (catalogue->First(); !catalogue->Eof(); catalogue->Next()) {
      const auto dbref = quint32(catalogue->FieldByName("DBRef").AsInteger());
      const QString partNo = ToQString(catalogue->FieldByName("PartNo").AsString());
      inputs.insert(dbref, catalogue->FieldByName("Inputs").AsInteger());
      partNos.insert(dbref, partNo);
      byPartNo.insert(partNo, dbref);
    }
  }
  static void TearDownTestSuite() {
    catalogue.reset();
    folder.reset();
  }

  // A session on `p` with the catalogue's lookups, as the transfer dialog gives them.
  std::unique_ptr<TTransferSession> Session(TLYPanel& p) {
    auto s = std::make_unique<TTransferSession>(p, TSessionContext{nullptr, &questions, {}});
    s->DeviceInputCount = [](quint32 dbref) { return inputs.value(dbref, 0); };
    s->NewInputPoint = [](quint32 dbref) { return CatalogueInputPoint(*catalogue, dbref); };
    s->CataloguedType = [](quint32 dbref, quint8 reportedBase) {
      return NearestCataloguedType(*catalogue, dbref, reportedBase);
    };
    return s;
  }

  // Places one run of every catalogued type from `first` on; the panel reports the
  // devices of the run as the run says.
  int PlaceRun(TLoop& loop, const QList<RichConfiguration::CatalogueType>& types, int first, int seed,
               const FamilyReport& report, int loopByte) {
    const int next = RichConfiguration::PlaceCatalogue(loop, types, first, seed, loop.Slots.Count());
    for (int a = first; a < next; ++a) {
      TAddressSlot& s = *loop.Item(a);
      if (s.DBRef == TDevice::EXPANDED_SLOT) continue;
      if (report.baseSounderFlipped) s.BaseSounder = !s.BaseSounder;
      if (report.bits) sim.FamilyBits[{loopByte, a}] = *report.bits;
      runOf[{loopByte, a}] = report.name;
    }
    return next;
  }

  static inline std::unique_ptr<TempProgramFolder> folder;
  static inline std::unique_ptr<TTable> catalogue;
  static inline QHash<quint32, int> inputs;
  static inline QHash<quint32, QString> partNos;
  static inline QHash<QString, quint32> byPartNo;
  SimulatedConfigPanel sim;
  TransferQuestions questions;
  QMap<QPair<int, int>, QString> runOf;  // (loop byte, address) -> the run's report
};

TEST_P(ReceivedDeviceTypes, ComeBackAsTheCataloguedTypeTheTableNames) {
  const auto& [loopCase, software] = GetParam();
  const TLpProtocolDetails& row = loopCase.row;
  TLYPanel source(PanelTypes::OneLoop, row);
  sim.Protocol = row.Protocol;
  sim.Variant = row.Variant;
  sim.Loops = 1;
  sim.SetSoftware(software);
  TellPanelDeviceFamilies(sim, *catalogue, loopCase.catalogueCode);

  TLoop& loop = *source.Loops.Item(1);
  const QList<RichConfiguration::CatalogueType> types = RichConfiguration::CatalogueTypes(*catalogue, loopCase.catalogueCode);
  ASSERT_FALSE(types.isEmpty());
  int next = 1, seed = 1;
  for (const FamilyReport& report : FamilyReports(row.Protocol)) next = PlaceRun(loop, types, next, seed++, report, 1);
  ASSERT_LE(next - 1, loop.Slots.Count());
  const QList<RichConfiguration::CatalogueType> modules = RichConfiguration::CatalogueTypes(*catalogue, kPeripheralCode);
  PlaceRun(source.PeripheralLoop, modules, 1, 99, FamilyReports(row.Protocol).first(), PointCommand::PERIPHERAL_LOOP);
  const auto sent = ClonePanel(source);
  RunTransferSession(source, *Session(source), sim, TTransferSession::TO_PANEL);
  ASSERT_FALSE(HasFailure());

  TLYPanel received(PanelTypes::OneLoop, row);
  RunTransferSession(received, *Session(received), sim, TTransferSession::TO_PC);
  ASSERT_FALSE(HasFailure());

  // The loop editor's device lists of the two loops, as it fills them.
  TDeviceTypeList loopTypes, peripheralTypes;
  loopTypes.Fill(*catalogue, row.Protocol, row.Variant);
  peripheralTypes.Fill(*catalogue, LoopProtocols::Peripheral.Protocol, LoopProtocols::Peripheral.Variant);

  QStringList wrong;
  int devices = 0;
  auto check = [&](const TLoop& before, const TLoop& after, const TDeviceTypeList& list, int loopByte) {
    for (int a = 1; a <= before.Slots.Count(); ++a) {
      const quint32 was = before.Item(a)->DBRef, is = after.Item(a)->DBRef;
      if (was == 0 || was == TDevice::EXPANDED_SLOT) {
        if (is != was) wrong << QStringLiteral("address %1: %2 came back as %3").arg(a).arg(was, 0, 16).arg(is, 0, 16);
        continue;
      }
      ++devices;
      const QString sentAs = partNos.value(was);
      const QString expected = kReceivedAs.value(sentAs);
      const QString shown = ToQString(list.Lookup(is).DisplayText);
      const QString where = QStringLiteral("loop %1 address %2 (%3) %4").arg(loopByte).arg(a).arg(runOf.value({loopByte, a}), sentAs);
      if (expected.isEmpty()) {
        wrong << where + QStringLiteral(": not in the table");
      } else if (is != byPartNo.value(expected) || !shown.startsWith(expected + ' ')) {
        wrong << where + QStringLiteral(": came back as %1 %2 shown as \"%3\", not %4")
                             .arg(is, 0, 16).arg(partNos.value(is, QStringLiteral("(not catalogued)")), shown, expected);
      }
    }
  };
  check(*sent->Loops.Item(1), *received.Loops.Item(1), loopTypes, 1);
  check(sent->PeripheralLoop, received.PeripheralLoop, peripheralTypes, PointCommand::PERIPHERAL_LOOP);
  EXPECT_GT(devices, types.size() + modules.size());
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryLoopAndSoftware, ReceivedDeviceTypes,
    ::testing::Combine(::testing::ValuesIn(kLoops), ::testing::ValuesIn(kSoftware)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
    });

// The table names every catalogued type, and only rows that exist.
TEST(ReceivedTypesTable, NamesEveryCataloguedType) {
  TempProgramFolder folder;
  folder.CopyShippedFiles();
  TTable catalogue{TableSchemas::SupportedDevices()};
  catalogue.Open();
  QSet<QString> rows;
  for (catalogue.First(); !catalogue.Eof(); catalogue.Next())
    rows.insert(ToQString(catalogue.FieldByName("PartNo").AsString()));
  ASSERT_FALSE(rows.isEmpty());
  for (const QString& partNo : rows) EXPECT_TRUE(kReceivedAs.contains(partNo)) << partNo.toStdString();
  for (auto it = kReceivedAs.begin(); it != kReceivedAs.end(); ++it) {
    EXPECT_TRUE(rows.contains(it.key())) << it.key().toStdString();
    EXPECT_TRUE(rows.contains(it.value())) << it.value().toStdString();
  }
}

}  // namespace
