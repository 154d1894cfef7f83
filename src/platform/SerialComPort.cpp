#include "SerialComPort.h"

#include <QFileInfo>

#include "IniReader.h"
#include "ProgramFolder.h"

namespace {
// Marks the span of one of our own calls on the QSerialPort.
struct CallScope {
  explicit CallScope(int& depth) : depth_(depth) { ++depth_; }
  ~CallScope() { --depth_; }
  int& depth_;
};
}  // namespace

TSerialComPort::TSerialComPort(QObject* parent) : TComPort(parent) {
  connect(&serial_, &QSerialPort::readyRead, this, &TSerialComPort::OnReadyRead);
  connect(&serial_, &QSerialPort::bytesWritten, this, &TSerialComPort::OnBytesWritten);
  connect(&serial_, &QSerialPort::errorOccurred, this, &TSerialComPort::OnErrorOccurred);
  SetComNumber(1);
}

TSerialComPort::~TSerialComPort() { Close(); }

QString TSerialComPort::DeviceForComNumber(int comNumber) {
  return DeviceForComNumber(comNumber, IniReader(ProgramFolder::File(QStringLiteral("ostle6.ini"))));
}

QString TSerialComPort::DeviceForComNumber(int comNumber, const IniReader& ini) {
  const QString key = QStringLiteral("COM%1").arg(comNumber);
  const QString mapped = ini.Value(QStringLiteral("ports"), key);
  if (!mapped.isEmpty()) return mapped;
  return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

bool TSerialComPort::DeviceExists(const QString& device) {
  // The serial port takes a bare name ("ttyUSB0") as a device under /dev.
  const bool path = device.startsWith(QLatin1Char('/')) || device.startsWith(QLatin1String("./")) ||
                    device.startsWith(QLatin1String("../"));
  return QFileInfo::exists(path ? device : QStringLiteral("/dev/") + device);
}

bool TSerialComPort::SetComNumber(int comNumber) {
  if (comNumber < MIN_COM_NUMBER || comNumber > MAX_COM_NUMBER) return false;
  SetDeviceName(DeviceForComNumber(comNumber));
  comNumber_ = comNumber;
  return true;
}

void TSerialComPort::SetDeviceName(const QString& device) {
  Close();
  device_ = device;
  comNumber_ = 0;
}

bool TSerialComPort::Open() {
  if (serial_.isOpen()) return true;
  CallScope call(inCall_);
  serial_.setPortName(device_);
  serial_.setReadBufferSize(BUFFER_SIZE);
  if (!serial_.open(QIODevice::ReadWrite)) {
    error_ = QStringLiteral("Cannot open %1: %2").arg(device_, serial_.errorString());
    serial_.clearError();
    return false;
  }
  const bool configured = serial_.setBaudRate(BAUD_RATE) &&
                          serial_.setDataBits(QSerialPort::Data8) &&
                          serial_.setParity(QSerialPort::NoParity) &&
                          serial_.setStopBits(QSerialPort::OneStop) &&
                          serial_.setFlowControl(QSerialPort::NoFlowControl);
  if (!configured) {
    error_ = QStringLiteral("Cannot set up %1: %2").arg(device_, serial_.errorString());
    serial_.close();
    serial_.clearError();
    return false;
  }
  // A device without modem lines (a pseudo-terminal) refuses these; that is no fault.
  serial_.setDataTerminalReady(true);
  serial_.setRequestToSend(true);
  serial_.clearError();
  error_.clear();
  return true;
}

void TSerialComPort::Close() {
  if (!serial_.isOpen()) return;
  CallScope call(inCall_);
  serial_.close();
  serial_.clearError();
}

bool TSerialComPort::WriteBytes(const QByteArray& bytes) {
  CallScope call(inCall_);
  const qint64 n = serial_.write(bytes);
  if (n != bytes.size()) {
    error_ = QStringLiteral("Cannot write to %1: %2").arg(device_, serial_.errorString());
    serial_.clearError();
    return false;
  }
  return true;
}

bool TSerialComPort::DiscardOutput() {
  CallScope call(inCall_);
  // QSerialPort::flush() would send the output; clear() discards it.
  const bool ok = serial_.clear(QSerialPort::Output);
  if (!ok) error_ = serial_.errorString();
  serial_.clearError();
  return ok;
}

bool TSerialComPort::DiscardInput() {
  CallScope call(inCall_);
  // Bytes Qt has read from the device but we have not taken. Skipped, not read: readAll
  // would allocate a buffer of the port's whole read chunk before each request.
  serial_.skip(serial_.bytesAvailable());
  const bool ok = serial_.clear(QSerialPort::Input);
  discardedSinceRead_ = true;
  if (!ok) error_ = serial_.errorString();
  serial_.clearError();
  return ok;
}

bool TSerialComPort::ReadCarrierDetect() {
  CallScope call(inCall_);
  const QSerialPort::PinoutSignals pins = serial_.pinoutSignals();
  // A pseudo-terminal has no modem lines: the query fails and there is no carrier.
  const bool failed = serial_.error() != QSerialPort::NoError;
  serial_.clearError();
  return !failed && pins.testFlag(QSerialPort::DataCarrierDetectSignal);
}

void TSerialComPort::OnReadyRead() {
  discardedSinceRead_ = false;
  // Exactly what has come: readAll would allocate the port's whole read chunk (32 KB) for
  // each reply of a few bytes, and the reply would keep it.
  Received(serial_.read(serial_.bytesAvailable()));
}

void TSerialComPort::OnBytesWritten(qint64) {
  if (serial_.bytesToWrite() == 0) Drained();
}

void TSerialComPort::OnErrorOccurred(QSerialPort::SerialPortError error) {
  if (error == QSerialPort::NoError || inCall_ > 0) return;
  if (error == QSerialPort::ReadError && discardedSinceRead_) {
    // The loop saw bytes arrive (a reply just as the next request went out) and the
    // send discarded them before the read: the read found nothing, which says nothing of
    // the line. A line that has really gone keeps failing its reads and is told next time.
    discardedSinceRead_ = false;
    serial_.clearError();
    return;
  }
  error_ = QStringLiteral("%1: %2").arg(device_, serial_.errorString());
  // A device that has gone away (or whose reads fail: a hung-up line reads nothing
  // for ever and would report it at every turn of the event loop) is closed, so it
  // reports once and the next use tries to open it again.
  const bool broken = error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
                      error == QSerialPort::WriteError;
  if (broken && serial_.isOpen()) {
    CallScope call(inCall_);
    serial_.close();
  }
  serial_.clearError();
  Failed(error_);
}
