#pragma once
// The received-packet collector: takes from a port's input the bytes from a start
// string up to and including an end string, or up to a maximum size, whichever
// comes first, and delivers them once, start string and end included. After a
// delivery it stays disabled until it is enabled again.
//
// Bytes before the start string are skipped. Input that reached the port before the
// capture was enabled (a fast peer) is scanned when it is enabled.
#include <QByteArray>
#include <QObject>
#include <QPointer>

#include "ComPort.h"

class TPacketCapture : public QObject {
  Q_OBJECT
 public:
  static constexpr int DEFAULT_PACKET_SIZE = 8192;

  explicit TPacketCapture(QObject* parent = nullptr);

  void SetPort(TComPort* port);
  TComPort* Port() const { return port_; }
  // A start string longer than the packet size is refused (false, nothing changed):
  // no packet could hold it.
  bool SetStartString(const QByteArray& start);
  QByteArray StartString() const { return start_; }
  void SetEndString(const QByteArray& end) { end_ = end; }
  QByteArray EndString() const { return end_; }
  // The most bytes one packet holds, start string included. A size smaller than the
  // start string (or below 1) is refused: false, the size stays as it was.
  bool SetPacketSize(int size);
  int PacketSize() const { return packetSize_; }

  // Enabling starts a fresh search (the input already waiting is scanned from the
  // event loop, never inside this call); disabling drops a packet half collected.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }

 signals:
  void PacketReceived(const QByteArray& packet);

 private:
  void Scan();

  QPointer<TComPort> port_;
  QMetaObject::Connection dataConnection_;
  QByteArray start_;
  QByteArray end_;
  int packetSize_ = DEFAULT_PACKET_SIZE;
  bool enabled_ = false;
  bool collecting_ = false;  // the start string has been found
  QByteArray packet_;        // bytes collected so far
};
