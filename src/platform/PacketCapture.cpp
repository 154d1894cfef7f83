#include "PacketCapture.h"

#include <QTimer>

TPacketCapture::TPacketCapture(QObject* parent) : QObject(parent) {}

void TPacketCapture::SetPort(TComPort* port) {
  if (port_ == port) return;
  disconnect(dataConnection_);
  port_ = port;
  if (port_) dataConnection_ = connect(port_, &TComPort::DataAvailable, this, &TPacketCapture::Scan);
}

bool TPacketCapture::SetStartString(const QByteArray& start) {
  if (start.size() > packetSize_) return false;
  start_ = start;
  return true;
}

bool TPacketCapture::SetPacketSize(int size) {
  if (size < 1 || size < start_.size()) return false;
  packetSize_ = size;
  return true;
}

void TPacketCapture::SetEnabled(bool enabled) {
  enabled_ = enabled;
  collecting_ = false;
  packet_.clear();
  // Scanning from the event loop keeps a delivery out of the caller's own call.
  if (enabled_) QTimer::singleShot(0, this, &TPacketCapture::Scan);
}

void TPacketCapture::Scan() {
  if (!enabled_ || !port_ || start_.isEmpty()) return;
  const QByteArray& in = port_->InBuffer();
  if (!collecting_) {
    const qsizetype at = in.indexOf(start_);
    if (at < 0) {
      // Keep only a tail that could still be the beginning of the start string.
      port_->TakeInput(in.size() - (start_.size() - 1));
      return;
    }
    port_->TakeInput(at + start_.size());
    packet_ = start_;
    collecting_ = true;
  }
  // Look for the end string in what is collected plus what is waiting, beyond the
  // start string and beyond the part already searched.
  const QByteArray seen = packet_ + port_->InBuffer();
  const qsizetype from = qMax<qsizetype>(start_.size(), packet_.size() - end_.size() + 1);
  const qsizetype endAt = end_.isEmpty() ? -1 : seen.indexOf(end_, from);
  qsizetype length = -1;
  if (endAt >= 0 && endAt + end_.size() <= packetSize_) length = endAt + end_.size();
  else if (seen.size() >= packetSize_) length = packetSize_;
  if (length < 0) {
    port_->TakeInput(port_->InBuffer().size());
    packet_ = seen;
    return;
  }
  port_->TakeInput(length - packet_.size());
  const QByteArray packet = seen.left(length);
  enabled_ = false;
  collecting_ = false;
  packet_.clear();
  emit PacketReceived(packet);
}
