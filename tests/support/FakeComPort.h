#pragma once
// A port in memory, for link tests that need exact control of the port's events:
// it records what was written and lets the test decide when the output drains,
// what arrives and which error the device raises.
#include <QList>
#include <functional>

#include "ComPort.h"

class FakeComPort : public TComPort {
  Q_OBJECT
 public:
  using TComPort::TComPort;

  bool Open() override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  QString ErrorString() const override { return error_; }
  QString DeviceName() const override { return QStringLiteral("fake"); }

  // The test's controls.
  void Drain() { Drained(); }
  void Deliver(const QByteArray& bytes) { Received(bytes); }
  void RaiseError(const QString& text) { Failed(text); }
  bool FailOpen = false;   // Open() fails
  bool FailWrite = false;  // writes are refused
  bool Carrier = false;
  bool AutoDrain = false;  // every write drains from the event loop, as a real port does
  // Sees every write, after it drained when AutoDrain is set (a peer on the line).
  std::function<void(const QByteArray&)> Peer;

  QList<QByteArray> Written;
  int Opens = 0;
  int OutputFlushes = 0;
  int InputFlushes = 0;

 protected:
  bool WriteBytes(const QByteArray& bytes) override;
  bool DiscardOutput() override { ++OutputFlushes; return true; }
  bool DiscardInput() override { ++InputFlushes; return true; }
  bool ReadCarrierDetect() override { return Carrier; }

 private:
  bool open_ = false;
  QString error_;
};
