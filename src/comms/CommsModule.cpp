#include "CommsModule.h"

namespace {
std::unique_ptr<TComms>& Slot() {
  static std::unique_ptr<TComms> slot;
  return slot;
}
}  // namespace

void InstallComms(std::unique_ptr<TComms> comms) {
  FreeComms();
  Slot() = std::move(comms);
  Comms = Slot().get();
}

void FreeComms() {
  // Comms clears itself as the module goes.
  Slot().reset();
}
