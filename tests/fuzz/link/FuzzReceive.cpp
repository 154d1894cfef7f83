// A whole receive through the transfer session with arbitrary replies: whatever the
// panel answers, the configuration received must be one that a file can hold.
#include "ConfigFile.h"
#include "Constants.h"
#include "FuzzCommon.h"
#include "PanelPrompts.h"
#include "TransferSession.h"
#include "classTPanel.h"

namespace {
void Fail(const char* what) { FuzzFail("fuzz_link_receive", what); }

// The engineer agrees to every question.
class TYesPrompts : public TNoPrompts {
 public:
  bool ConfirmWarning(const QString&) override { return true; }
};

// Enough steps for the largest receive: up to 2000 outputs (as the last output driver
// may say), 5 loops of 199 and 126 peripherals, 1200 pattern indexes, 200 zones, 60 logic
// sequences and the phases, about 4600 in all.
constexpr int kMaxSteps = 10000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const TPanelCapabilities caps = PanelTypes::All[in.Byte() % PanelTypes::All.size()];
  const TLpProtocolDetails protocol = LoopProtocols::All[in.Byte() % (LoopProtocols::All.size() - 1)];
  TLYPanel panel(caps, protocol);
  TYesPrompts prompts;
  TTransferSession session(panel, TSessionContext{nullptr, &prompts, {}});
  session.DeviceInputCount = [](quint32 dbref) { return int(dbref & 0x0F); };
  session.ResetForm(TTransferSession::TO_PC);
  session.ReadText = in.Byte() & 1;

  const auto info = session.HandlePanelInfo(in.Chunk());
  if (info == TTransferSession::InfoResult::Ignored) return 0;
  if (info == TTransferSession::InfoResult::ReadNameService && !session.HandleNameService(in.Chunk())) return 0;
  AnsiString phase;
  if (!session.CheckDownload(phase)) return 0;
  session.SetProgressMax();

  // The phase text is answered first; then every reply comes from the input, and an
  // empty one once it runs out.
  TTransferStep step = session.HandleReply(TTransferRequest::SetLCD, AnsiString());
  int steps = 0;
  while (step.What != TTransferStep::Complete) {
    if (++steps > kMaxSteps) Fail("the receive does not end");
    if (step.What == TTransferStep::Wait) Fail("the receive waits for nothing");
    if (step.What == TTransferStep::Phase) {
      session.PhaseText = step.PhaseText;
      (void)session.PhaseData();
      step = session.HandleReply(TTransferRequest::SetLCD, AnsiString());
      continue;
    }
    const AnsiString asked = session.RequestData(step.Request);
    if (session.RequestData(step.Request) != asked) Fail("asking twice changed the request");
    step = session.HandleReply(step.Request, in.Chunk());
  }
  session.CloseReceive();
  panel.Normalise();
  const TWrittenFile file =
      WriteConfigBytes(panel, TFileProtocol{protocol.Protocol, protocol.Variant, protocol.Name});
  if (!file.Error.isEmpty()) {
    std::fprintf(stderr, "%s\n", file.Error.toLocal8Bit().constData());
    Fail("the received configuration cannot be saved");
  }
  return 0;
}
