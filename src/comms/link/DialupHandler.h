#pragma once
// What the communications module asks of the dial-up dialog. The dialog (a widget)
// implements it and TComms owns it, so TComms itself stays free of widgets.
#include "AnsiString.h"

class TDialupHandler {
 public:
  virtual ~TDialupHandler() = default;
  // Runs the modal dialling run for `number` (digits only); true when the line is up.
  virtual bool Dial(const AnsiString& number) = 0;
  // With carrier detect: the modal hang-up run; without: back to idle, nothing shown.
  virtual void HangUp() = 0;
  // The hang-up run for a carrier that no call of ours raised. Says nothing itself;
  // true when the carrier has gone, false when it stayed or the engineer cancelled.
  virtual bool DropStrayCarrier() {
    HangUp();
    return true;
  }
  // The dialog is in its connected state.
  virtual bool IsConnected() const = 0;
  // No run is under way and nothing is connected (the state is idle).
  virtual bool IsIdle() const = 0;
};
