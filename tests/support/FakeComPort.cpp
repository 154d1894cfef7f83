#include "FakeComPort.h"

#include <QTimer>

bool FakeComPort::Open() {
  if (FailOpen) {
    error_ = QStringLiteral("Cannot open fake: no such device");
    return false;
  }
  open_ = true;
  ++Opens;
  return true;
}

bool FakeComPort::WriteBytes(const QByteArray& bytes) {
  if (FailWrite) {
    error_ = QStringLiteral("Cannot write to fake: input/output error");
    return false;
  }
  Written.append(bytes);
  if (AutoDrain) QTimer::singleShot(0, this, [this] { Drained(); });
  // The peer reads what was written once the write has left, from the event loop.
  if (Peer) QTimer::singleShot(0, this, [this, bytes] { if (Peer) Peer(bytes); });
  return true;
}
