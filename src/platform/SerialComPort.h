#pragma once
// The serial port of the program: a QSerialPort at 9600 baud, 8 data bits, no parity,
// 1 stop bit, no flow control, DTR and RTS raised, 4096-byte buffers.
//
// COM numbers 1 to 255 name the device as the engineer knows it. The device of COMn
// is the value of the key "COMn" in the section "[ports]" of "ostle6.ini" in the
// program folder; without one, COMn is /dev/ttyS(n-1) (COM1 = /dev/ttyS0, as the
// first on-board serial port). A USB adapter is given in the ini file, e.g.
//   [ports]
//   COM3=/dev/ttyUSB0
#include <QSerialPort>

#include "ComPort.h"

class IniReader;

class TSerialComPort : public TComPort {
  Q_OBJECT
 public:
  static constexpr int BAUD_RATE = 9600;
  static constexpr int MIN_COM_NUMBER = 1;
  static constexpr int MAX_COM_NUMBER = 255;

  explicit TSerialComPort(QObject* parent = nullptr);
  ~TSerialComPort() override;

  // Selects COM n (1..255) and its device; closes the port if it is open (the next
  // use opens the new one). False, changing nothing, for a number out of range.
  bool SetComNumber(int comNumber) override;
  // The COM number selected, or 0 when a device was set by name.
  int ComNumber() const override { return comNumber_; }
  // Selects a device by path (a pseudo-terminal in the tests); closes the port.
  void SetDeviceName(const QString& device) override;
  QString DeviceName() const override { return device_; }
  // The device of COM n: the ini file's "[ports]" entry, else /dev/ttyS(n-1).
  static QString DeviceForComNumber(int comNumber);
  // The same from an ini file already read (for a run over many numbers).
  static QString DeviceForComNumber(int comNumber, const IniReader& ini);
  // The device's path is there at all. A missing one cannot be opened, so a caller
  // may skip the (slower) attempt; one that is there may still refuse to open.
  static bool DeviceExists(const QString& device);

  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return serial_.isOpen(); }
  QString ErrorString() const override { return error_; }

 protected:
  bool WriteBytes(const QByteArray& bytes) override;
  bool DiscardOutput() override;
  bool DiscardInput() override;
  bool ReadCarrierDetect() override;

 private:
  void OnReadyRead();
  void OnBytesWritten(qint64 bytes);
  void OnErrorOccurred(QSerialPort::SerialPortError error);

  QSerialPort serial_;
  QString device_;
  int comNumber_ = 0;
  QString error_;
  // Inside one of our own calls the call's result reports an error; only errors
  // that the device raises on its own become PortError.
  int inCall_ = 0;
  // Input was discarded since the device last gave bytes: a read the event loop had
  // planned for bytes that were there may now find none.
  bool discardedSinceRead_ = false;
};
