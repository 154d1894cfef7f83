/*
 * Implements the behaviour shared by all ports on top of the concrete device hooks. Each public
 * operation first opens the port if needed, then calls the matching protected hook, and traces the
 * bytes under lcWire. Concrete ports pass incoming bytes through Received into the input buffer,
 * and readers consume them with TakeInput.
 */
#include "ComPort.h"

Q_LOGGING_CATEGORY(lcWire, "ostle.wire", QtWarningMsg)

TComPort::TComPort(QObject* parent) : QObject(parent) {}
TComPort::~TComPort() = default;

bool TComPort::EnsureOpen() { return IsOpen() || Open(); }

bool TComPort::Write(const QByteArray& bytes) {
  if (!EnsureOpen()) {
    qCDebug(lcWire) << DeviceName() << "TX refused (cannot open):" << ErrorString();
    return false;
  }
  qCDebug(lcWire).noquote() << DeviceName() << "TX" << HexBytes(bytes);
  if (!WriteBytes(bytes)) {
    qCDebug(lcWire) << DeviceName() << "TX failed:" << ErrorString();
    return false;
  }
  return true;
}

bool TComPort::FlushOutBuffer() { return EnsureOpen() && DiscardOutput(); }

bool TComPort::FlushInBuffer() {
  inBuffer_.clear();
  // The buffer is cleared even when the port cannot be opened, so stale bytes do not outlive a
  // failed flush.
  return EnsureOpen() && DiscardInput();
}

bool TComPort::CarrierDetect() {
  // A forced state answers without opening the port.
  if (forcedCarrier_) return *forcedCarrier_;
  return EnsureOpen() && ReadCarrierDetect();
}

void TComPort::TakeInput(qsizetype count) {
  // The count is clamped to the buffer size, so asking for more than is held empties the buffer;
  // zero or a negative count removes nothing.
  if (count > 0) inBuffer_.remove(0, qMin(count, inBuffer_.size()));
}

void TComPort::Received(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  qCDebug(lcWire).noquote() << DeviceName() << "RX" << HexBytes(bytes);
  inBuffer_.append(bytes);
  // A full buffer keeps the newest bytes: a reply is at the end, stale noise at the start.
  if (inBuffer_.size() > BUFFER_SIZE) inBuffer_.remove(0, inBuffer_.size() - BUFFER_SIZE);
  emit DataAvailable();
}

void TComPort::Failed(const QString& text) {
  qCDebug(lcWire) << DeviceName() << "error:" << text;
  emit PortError(text);
}

QString HexBytes(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
