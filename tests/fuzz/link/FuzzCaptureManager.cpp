// The packet capture and the link manager over a port in memory: a request goes out,
// arbitrary bytes come back in arbitrary chunks. Every reply the manager hands on must
// be a well-formed reply to that request (from the panel, to the tool, the request's
// command plus one), and at most one per request.
#include <QCoreApplication>

#include "FakeComPort.h"
#include "FuzzCommon.h"
#include "TTovanPacket.h"
#include "Tovancommsmanager.h"

namespace {
void Fail(const char* what) { FuzzFail("fuzz_link_capture", what); }

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "fuzz_link_capture";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  App();
  FuzzInput in(data, size);
  FakeComPort port;
  TTovanCommsMgr mgr;
  mgr.SetComPort(&port);
  mgr.SetRxRetries(0);
  mgr.SetRxTimeout(60000);  // no timeout inside a run: only replies count
  TTovanPacket request;
  const quint8 panel = in.Byte();
  const quint8 command = in.Byte();
  request.SetTo(panel);
  request.SetID(command);
  request.SetData(in.Chunk());
  int replies = 0;
  request.OnRxReply = [&](QObject*, TTovanPacketFrame reply) {
    ++replies;
    if (reply.To() != 0 || reply.From() != panel || reply.CommandID() != quint8(command + 1))
      Fail("a reply that does not answer the request was handed on");
  };
  mgr.Transmit(&request);
  port.Drain();
  QCoreApplication::processEvents();
  while (!in.Empty()) {
    const uint8_t control = in.Byte();
    if (control == 0xFF) {
      // Now and then the request goes again, as a handler would send the next one.
      if (replies > 1) Fail("more than one reply to one request");
      replies = 0;
      mgr.Transmit(&request);
      port.Drain();
    } else {
      port.Deliver(in.Bytes(control % 64 + 1));
    }
    QCoreApplication::processEvents();
  }
  if (replies > 1) Fail("more than one reply to one request");
  return 0;
}
