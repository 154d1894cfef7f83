#pragma once
// The port that the panel link and the modem talk to. The real serial port and the
// tests' stand-ins derive from it, so the link code never opens a device itself.
//
// The port opens itself when it is used while closed (a write, a flush, a carrier
// test); the link relies on that after a hang-up has closed it. Received bytes wait
// in the port's input buffer until a reader (the reply capture, the modem) takes
// them, so a reply that comes before its reader is ready is not lost; only
// FlushInBuffer throws them away.
//
// Every byte written and received is traced here, as hex with its direction, under
// the logging category "ostle.wire" (off by default; QT_LOGGING_RULES="ostle.wire.debug=true").
#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcWire)

class TComPort : public QObject {
  Q_OBJECT
 public:
  // Size of the input and output buffers.
  static constexpr int BUFFER_SIZE = 4096;

  explicit TComPort(QObject* parent = nullptr);
  ~TComPort() override;

  // Opens the port; true when it is open (already or now). On failure ErrorString
  // says why.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The last error, in words.
  virtual QString ErrorString() const = 0;
  // The device the port uses, for messages.
  virtual QString DeviceName() const = 0;
  // Selecting the device, for ports that have a choice (a serial port): COM n (1..255)
  // or a device path. A port without a choice refuses a COM number and keeps its device.
  virtual bool SetComNumber(int comNumber) { return false; }
  virtual int ComNumber() const { return 0; }
  virtual void SetDeviceName(const QString& device) {}

  // Queues bytes for sending, opening the port first if needed. OutputDrained follows
  // once everything written has been handed on. False when the port cannot be opened
  // or refuses the bytes; no OutputDrained follows then.
  bool Write(const QByteArray& bytes);
  // Discards output not yet sent (opening the port if needed).
  bool FlushOutBuffer();
  // Discards everything received and not yet taken (opening the port if needed).
  bool FlushInBuffer();
  // The modem's carrier detect line. A device without modem lines (a pseudo-terminal)
  // has no carrier; a port that cannot be opened has none either.
  bool CarrierDetect();
  // Test hook: a forced carrier state replaces the line's; nothing restores it.
  void ForceCarrierDetect(std::optional<bool> state) { forcedCarrier_ = state; }

  // Received bytes not yet taken by a reader, oldest first; at most BUFFER_SIZE
  // (the oldest give way when more arrive).
  const QByteArray& InBuffer() const { return inBuffer_; }
  // Removes the first `count` bytes of the input buffer.
  void TakeInput(qsizetype count);

 signals:
  // New bytes have been added to the input buffer.
  void DataAvailable();
  // Everything written has been handed on; one notification per drained write.
  void OutputDrained();
  // The device reported an error outside a call (a write that failed later, the
  // device gone). Calls that fail report by their result instead.
  void PortError(const QString& text);

 protected:
  // What a concrete port supplies. Each is called on an open port.
  virtual bool WriteBytes(const QByteArray& bytes) = 0;
  virtual bool DiscardOutput() = 0;
  virtual bool DiscardInput() = 0;
  virtual bool ReadCarrierDetect() = 0;

  // For concrete ports: bytes came in; the output has drained; an error happened.
  void Received(const QByteArray& bytes);
  void Drained() { emit OutputDrained(); }
  void Failed(const QString& text);

 private:
  bool EnsureOpen();

  QByteArray inBuffer_;
  std::optional<bool> forcedCarrier_;
};

// "F1 01 00 2C FD": bytes as upper-case hex pairs separated by blanks.
QString HexBytes(const QByteArray& bytes);
