// The serial port over a pseudo-terminal, and the COM number to device mapping.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "SerialComPort.h"
#include "SimulatedPanel.h"
#include "TempProgramFolder.h"
#include "WaitFor.h"

namespace {
struct Mapping {
  const char* name;
  const char* ini;  // contents of ostle6.ini, or nullptr for none
  int com;
  const char* device;
};

const Mapping kMappings[] = {
    {"DefaultCom1", nullptr, 1, "/dev/ttyS0"},
    {"DefaultCom255", nullptr, 255, "/dev/ttyS254"},
    {"IniEntry", "[Ports]\ncom3 = /dev/ttyUSB0\n", 3, "/dev/ttyUSB0"},
    {"IniWithoutThisPort", "[ports]\nCOM3=/dev/ttyUSB0\n", 4, "/dev/ttyS3"},
    {"IniWithoutSection", "[registry]\nproduct=x\n", 2, "/dev/ttyS1"},
};

void PrintTo(const Mapping& c, std::ostream* os) { *os << c.name; }

class ComMapping : public ::testing::TestWithParam<Mapping> {};

TEST_P(ComMapping, NamesTheDevice) {
  TempProgramFolder folder;
  if (GetParam().ini) folder.Write("ostle6.ini", GetParam().ini);
  TSerialComPort port;
  ASSERT_TRUE(port.SetComNumber(GetParam().com));
  EXPECT_EQ(port.ComNumber(), GetParam().com);
  EXPECT_EQ(port.DeviceName(), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(Port, ComMapping, ::testing::ValuesIn(kMappings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SerialComPort, RefusesComNumbersOutOfRange) {
  TSerialComPort port;
  ASSERT_TRUE(port.SetComNumber(2));
  EXPECT_FALSE(port.SetComNumber(0));
  EXPECT_FALSE(port.SetComNumber(256));
  EXPECT_EQ(port.ComNumber(), 2);
}

TEST(SerialComPort, UnopenableDeviceIsReportedNotFatal) {
  TSerialComPort port;
  port.SetDeviceName("/nonexistent/ttyX");
  EXPECT_FALSE(port.Write("x"));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(port.ErrorString().contains("/nonexistent/ttyX")) << port.ErrorString().toStdString();
  EXPECT_FALSE(port.CarrierDetect());
}

class PtyPort : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Start());
    port.SetDeviceName(panel.DeviceName());
  }
  SimulatedPanel panel;
  TSerialComPort port;
};

TEST_F(PtyPort, OpensItselfWhenUsedAndSignalsDrained) {
  QSignalSpy drained(&port, &TComPort::OutputDrained);
  const QByteArray frame = SimulatedPanel::EncodeFrame(0xF1, 1, 0, 0x2C, "\x01");
  ASSERT_TRUE(port.Write(frame));
  EXPECT_TRUE(port.IsOpen());
  ASSERT_TRUE(WaitForState([&] { return panel.ReceivedCount() == 1; }));
  EXPECT_TRUE(WaitForState([&] { return drained.count() == 1; }));
  EXPECT_EQ(panel.RawReceived(), frame);
  // After a close the next use opens it again.
  port.Close();
  EXPECT_TRUE(port.FlushInBuffer());
  EXPECT_TRUE(port.IsOpen());
}

// The line as the panel expects it: 9600 baud, 8 data bits, no parity, 1 stop bit,
// no hardware or software flow control.
TEST_F(PtyPort, OpensTheLineAt9600Baud8N1WithoutFlowControl) {
  ASSERT_TRUE(port.Open());
  const int fd = ::open(panel.DeviceName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  termios tio{};
  const int got = ::tcgetattr(fd, &tio);
  ::close(fd);
  ASSERT_EQ(got, 0);
  EXPECT_EQ(::cfgetospeed(&tio), speed_t(B9600));
  EXPECT_EQ(::cfgetispeed(&tio), speed_t(B9600));
  EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), tcflag_t(0));
}

TEST_F(PtyPort, KeepsInputUntilFlushed) {
  ASSERT_TRUE(port.Open());
  panel.WriteRaw("abc");
  ASSERT_TRUE(WaitForState([&] { return port.InBuffer() == "abc"; }));
  port.TakeInput(1);
  EXPECT_EQ(port.InBuffer(), "bc");
  port.FlushInBuffer();
  EXPECT_TRUE(port.InBuffer().isEmpty());
}

// The device behind an open port goes away (the cable's far side closes): its reads
// end for ever. Whatever error number was left over from an earlier call (a pseudo-
// terminal's refused modem-line query leaves "Inappropriate ioctl for device"), the
// port reports the failure once and closes, instead of at every turn of the event loop.
TEST_F(PtyPort, DeviceGoneIsReportedOnceAndClosesThePort) {
  for (int leftOver : {EAGAIN, ENOTTY}) {
    SCOPED_TRACE(strerror(leftOver));
    SimulatedPanel far;
    ASSERT_TRUE(far.Start());
    TSerialComPort gone;
    gone.SetDeviceName(far.DeviceName());
    ASSERT_TRUE(gone.Open());
    QSignalSpy errors(&gone, &TComPort::PortError);
    far.Unplug();
    errno = leftOver;
    ASSERT_TRUE(WaitFor([&] { return errors.count() > 0; }));
    QTest::qWait(300);  // time for a second report, which must not come
    EXPECT_EQ(errors.count(), 1);
    EXPECT_FALSE(gone.IsOpen());
  }
}

// A reply that comes just as the next request is sent: the event loop has seen the
// bytes, then a handler that runs first sends, and the send discards the input. The read
// the loop had planned then finds nothing, which is no fault of the line: the port stays
// open and says nothing, whichever error number is left over.
TEST_F(PtyPort, InputDiscardedBeforeAPlannedReadIsNoPortError) {
  ASSERT_TRUE(port.Open());
  QSignalSpy errors(&port, &TComPort::PortError);
  const int probe = ::open(panel.DeviceName().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(probe, 0);
  for (int round = 0; round < 20; ++round) {
    panel.WriteRaw("late reply");
    pollfd readable{probe, POLLIN, 0};
    ASSERT_EQ(::poll(&readable, 1, Patient(30000)), 1);  // the bytes wait at the port
    QTimer::singleShot(0, &port, [&] {
      errno = ENOENT;
      port.FlushInBuffer();
    });
    QMetaObject::invokeMethod(&port, [&] { port.FlushInBuffer(); }, Qt::QueuedConnection);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(errors.count(), 0) << "round " << round << ": " << errors.value(0).value(0).toString().toStdString();
    ASSERT_TRUE(port.IsOpen());
  }
  ::close(probe);
}

TEST_F(PtyPort, PseudoTerminalHasNoCarrierUnlessForced) {
  QSignalSpy errors(&port, &TComPort::PortError);
  EXPECT_FALSE(port.CarrierDetect());
  EXPECT_TRUE(port.IsOpen());
  port.ForceCarrierDetect(true);
  EXPECT_TRUE(port.CarrierDetect());
  port.ForceCarrierDetect(std::nullopt);
  EXPECT_FALSE(port.CarrierDetect());
  QCoreApplication::processEvents();
  EXPECT_EQ(errors.count(), 0);
}

QStringList g_traced;
void Collect(QtMsgType, const QMessageLogContext& ctx, const QString& text) {
  if (QByteArray(ctx.category) == "ostle.wire") g_traced << text;
}

TEST_F(PtyPort, TracesWireBytesWithDirectionOnlyWhenAskedTo) {
  EXPECT_FALSE(lcWire().isDebugEnabled());  // off by default
  QLoggingCategory::setFilterRules("ostle.wire.debug=true");
  g_traced.clear();
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  port.Write(QByteArray::fromHex("F101002C002DFD"));
  panel.WriteRaw(QByteArray::fromHex("FA00012D002EFD"));
  const bool answered = WaitForState([&] { return port.InBuffer().size() == 7; });
  qInstallMessageHandler(previous);
  EXPECT_TRUE(answered);
  QLoggingCategory::setFilterRules("ostle.wire.debug=false");
  ASSERT_GE(g_traced.size(), 2);
  EXPECT_TRUE(g_traced[0].endsWith("TX F1 01 00 2C 00 2D FD")) << g_traced[0].toStdString();
  QStringList rx;  // the reply may come in more than one piece
  for (const QString& line : g_traced.mid(1)) {
    ASSERT_TRUE(line.contains(" RX ")) << line.toStdString();
    rx << line.section(" RX ", 1);
  }
  EXPECT_EQ(rx.join(' '), "FA 00 01 2D 00 2E FD");
}

}  // namespace
