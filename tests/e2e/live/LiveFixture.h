/*
 * Tests use SetUp to start the simulated panel, point the serial port at its device and give the
 * comms manager that port, then build an activity log table with a logger and wire recording
 * lights, lines and key shapes into the panel face. Each test calls Open, with the default local
 * connection or its own, to open the port, enable the manager and start the session. The helpers
 * then wait on display polls or read back the frame commands and log lines. TearDown closes the
 * session before the port.
 */
#pragma once
// The live display's session and link on one side of a pseudo-terminal, the simulated
// live panel on the other. Timer periods are shortened on the test's own instances.
#include "WaitFor.h"
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "ActivityLogLines.h"
#include "Intdisplay.h"
#include "LiveSession.h"
#include "Logger.h"
#include "MessageScript.h"
#include "ReplyClock.h"
#include "SerialComPort.h"
#include "SimulatedLivePanel.h"
#include "Table.h"
#include "TableSchemas.h"
#include "TempProgramFolder.h"
#include "Tovancommsmanager.h"

// A light and a line that remember what they were told.
struct RecordingLight : TFrontLight {
  bool lit = false;
  int changes = 0;
  void SetLit(bool l) override { lit = l; ++changes; }
  bool Lit() const override { return lit; }
};
struct RecordingLine : TFrontLine {
  AnsiString text;
  void SetLineText(const AnsiString& t) override { text = t; }
};
struct RecordingShape : TKeyShape {
  TColour fill = 0;
  TColour Fill() const override { return fill; }
  void SetFill(TColour c) override { fill = c; }
};

// Commands of the frames the panel received, as one list (broadcasts once each).
inline QList<quint8> Commands(const SimulatedPanel& panel) {
  QList<quint8> out;
  QByteArray last;
  for (const auto& f : panel.Received()) {
    // A broadcast frame whose wire bytes match the previous broadcast is skipped, and clearing
    // `last` means a third copy counts again: broadcasts B, B, B give two entries.
    if (f.start == SimulatedPanel::BROADCAST_SOP && f.wire == last) { last.clear(); continue; }
    last = f.start == SimulatedPanel::BROADCAST_SOP ? f.wire : QByteArray();
    out << f.command;
  }
  return out;
}

class LiveSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.Start());
    port.SetDeviceName(panel.DeviceName());
    mgr.SetComPort(&port);
    // With zero retries and a kReplyInTimeMs timeout, each request is sent once.
    mgr.SetRxRetries(0);
    mgr.SetRxTimeout(kReplyInTimeMs);
    alog.CreateTable();
    alog.Open();
    logger = std::make_unique<TLogger>(&alog);
    front.LCDLine1 = &line1;
    front.LCDLine2 = &line2;
    // Bit 5 is left without a light.
    for (int bit = 0; bit < 8; ++bit)
      if (bit != 5) front.Leds[bit] = &lights[bit];
    for (int k = 0; k < FaciaKey::COUNT; ++k) {
      front.Keys[k].Shape = &shapes[k];
      front.Keys[k].NormalColour = 0xC0C0C0;
      // Every key starts at its normal colour, so shape fills match NormalColour. Only Evac
      // presses red; the others press blue.
      front.Keys[k].PressedColour = k == FaciaKey::Evac ? clPureRed : clPureBlue;
      shapes[k].fill = 0xC0C0C0;
    }
    session = std::make_unique<TLiveSession>(front);
    // Intervals are set after construction because the timers belong to the session.
    session->UpdateTimer.setInterval(5);
    session->FireFlashTimer.setInterval(5);
    session->LinkWaitTimer.setInterval(5);
  }
  void TearDown() override {
    session->Close();
    port.Close();
  }

  TLiveConnection Local() {
    TLiveConnection c;
    c.Mgr = &mgr;
    c.NetAddress = [] { return quint8(1); };
    c.Logger = logger.get();
    // The period the session asks for is kept in longPrompt so tests can check it.
    c.SetPromptPeriod = [this](bool longPeriod) { longPrompt = longPeriod; };
    return c;
  }
  void Open(TLiveConnection c) {
    ASSERT_TRUE(port.Open());
    mgr.SetEnabled(true);
    session->Open(c);
  }
  void Open() { Open(Local()); }
  // Runs until `n` display requests have been answered.
  bool DisplayPolls(int n) {
    // The count is taken relative to the frames already received, so earlier polls don't satisfy
    // the wait.
    const int start = panel.ReceivedCount(SimulatedLivePanel::cmdDisplay);
    return WaitForState([&] { return panel.ReceivedCount(SimulatedLivePanel::cmdDisplay) >= start + n; });
  }
  QStringList LogLines() { return ActivityLogLines(alog); }

  TempProgramFolder folder;
  SimulatedLivePanel panel;
  TSerialComPort port;
  TTovanCommsMgr mgr;
  TTable alog{TableSchemas::ALog()};
  std::unique_ptr<TLogger> logger;
  TIPanel front;
  RecordingLine line1, line2;
  RecordingLight lights[8];
  RecordingShape shapes[FaciaKey::COUNT];
  std::unique_ptr<TLiveSession> session;
  bool longPrompt = false;
};
