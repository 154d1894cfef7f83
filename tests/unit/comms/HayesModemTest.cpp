// The Hayes driver against the simulated modem, over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "WaitFor.h"

#include "HayesModem.h"
#include "SerialComPort.h"
#include "SimModem.h"

namespace {
class HayesModemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port.SetDeviceName(sim.DevicePath());
    ASSERT_TRUE(port.Open());
    modem.SetPort(&port);
    modem.PauseMs = 40;
    // The simulated modem answers at once: its answers have all the time a busy machine
    // needs. A test of a timeout shortens it against a modem that says nothing.
    modem.CommandTimeout = Patient(10000);
    modem.DialTimeout = Patient(10000);
  }
  // The code of the next processed command; -1 when none came.
  int NextEvent() {
    if (events.isEmpty() && !events.wait(Patient(12000))) return -1;
    return events.takeFirst().at(0).toInt();
  }

  SimModem sim;
  TSerialComPort port;
  THayesModem modem;
  QSignalSpy events{&modem, &THayesModem::CommandProcessed};
  QSignalSpy connected{&modem, &THayesModem::ModemIsConnected};
};

TEST_F(HayesModemTest, ResetAndConfigureAreAnsweredOk) {
  modem.Reset();
  EXPECT_EQ(THayesModem::evOK, NextEvent());
  modem.ConfigCommand = "ATE0V1^M";
  modem.Configure();
  EXPECT_EQ(THayesModem::evOK, NextEvent());
  EXPECT_FALSE(sim.Echo());
  EXPECT_EQ(QStringList({"ATZ", "ATE0V1"}), sim.commands);
}

struct DialCase {
  const char* name;
  SimModem::DialResult result;
  int code;
};

class HayesDialTest : public HayesModemTest, public ::testing::WithParamInterface<DialCase> {};

TEST_P(HayesDialTest, DialEndsWithTheModemsAnswer) {
  sim.dialResult = GetParam().result;
  // Nothing at all comes back: the dial timeout under test ends it.
  if (GetParam().result == SimModem::DialResult::NoAnswer) modem.DialTimeout = 400;
  modem.Dial("0123456");
  EXPECT_EQ(GetParam().code, NextEvent());
  EXPECT_FALSE(modem.Dialing());
  EXPECT_EQ(0, connected.count());
  EXPECT_EQ(1, sim.CountCommands("ATDT0123456"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, HayesDialTest,
    ::testing::Values(DialCase{"Busy", SimModem::DialResult::Busy, THayesModem::evBusy},
                      DialCase{"NoCarrier", SimModem::DialResult::NoCarrier, THayesModem::evNoCarrier},
                      DialCase{"NoDialtone", SimModem::DialResult::NoDialtone, THayesModem::evNoDialtone},
                      DialCase{"Voice", SimModem::DialResult::Voice, THayesModem::evVoice},
                      DialCase{"Error", SimModem::DialResult::Error, THayesModem::evError},
                      DialCase{"NoAnswer", SimModem::DialResult::NoAnswer, THayesModem::evNoAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HayesModemTest, ConnectGoesOnlineAndDataPassesToThePanel) {
  QByteArray toPanel;
  sim.OnData = [&](const QByteArray& b) { toPanel += b; };
  modem.Dial("42");
  ASSERT_TRUE(connected.wait(3000));
  EXPECT_TRUE(modem.Online());
  EXPECT_TRUE(sim.Carrier());
  // Online, the bytes are the link's: the driver neither eats nor answers them.
  const QByteArray frame("\xF1\x01\x00\x2C\x00\x2D\xFD", 7);
  port.Write(frame);
  EXPECT_TRUE(WaitFor([&] { return toPanel.size() >= 7; }));
  EXPECT_EQ(frame, toPanel);
  EXPECT_EQ(0, events.count());
}

TEST_F(HayesModemTest, HangUpSendsEscapePauseThenAth0) {
  modem.Dial("42");
  ASSERT_TRUE(connected.wait(3000));
  modem.HangUp();
  EXPECT_EQ(THayesModem::evOK, NextEvent());
  EXPECT_FALSE(modem.Online());
  EXPECT_FALSE(sim.Carrier());
  EXPECT_EQ(1, sim.escapes);
  EXPECT_EQ(1, sim.CountCommands("ATH0"));
  // "+++", then silence for the guard time, then the hang-up command.
  EXPECT_TRUE(sim.allReceived.endsWith("+++ATH0\r")) << sim.allReceived.toStdString();
}

TEST_F(HayesModemTest, AnswerLeftFromALostLineDoesNotAnswerTheNextCommand) {
  modem.Dial("42");
  ASSERT_TRUE(connected.wait(3000));
  // The far end hangs up while nobody reads the port: "NO CARRIER" waits there.
  sim.DropLine();
  ASSERT_TRUE(WaitFor([&] { return port.InBuffer().contains("NO CARRIER"); }));
  modem.SetOffline();
  modem.Reset();
  EXPECT_EQ(THayesModem::evOK, NextEvent());
  modem.Configure();
  EXPECT_EQ(THayesModem::evOK, NextEvent());
  modem.Dial("42");
  EXPECT_TRUE(connected.wait(3000));
  EXPECT_TRUE(events.isEmpty());
}

TEST_F(HayesModemTest, CancelDialAbortsWithNoCarrier) {
  sim.dialResult = SimModem::DialResult::NoAnswer;  // rings until the dial is cancelled
  modem.Dial("42");
  ASSERT_TRUE(WaitFor([&] { return sim.Dialling(); }));
  modem.CancelDial();
  EXPECT_EQ(THayesModem::evNoCarrier, NextEvent());
  EXPECT_FALSE(sim.Dialling());
  EXPECT_EQ(0, connected.count());
}

TEST_F(HayesModemTest, SilentModemTimesOut) {
  modem.CommandTimeout = 300;
  sim.silent = true;
  modem.Reset();
  EXPECT_EQ(THayesModem::evNotResponding, NextEvent());
}

TEST_F(HayesModemTest, UnwritableStreamReportsConnectFailed) {
  QSignalSpy failed(&modem, &THayesModem::ConnectFailed);
  port.SetDeviceName("/nonexistent/tty");
  modem.Reset();
  EXPECT_TRUE(failed.wait(1000));
  EXPECT_FALSE(modem.Busy());
}

TEST(HayesTranslate, CaretMIsCarriageReturn) {
  EXPECT_EQ(QByteArray("ATZ\r"), THayesModem::Translate("ATZ^M"));
  EXPECT_EQ(QByteArray("+++~~~ATH0\r"), THayesModem::Translate("+++~~~ATH0^M"));
}
}  // namespace
