#include "DeviceCatalogue.h"

namespace {
TDeviceCatalogue* installed = nullptr;
}

TDeviceCatalogue* DeviceCatalogue() { return installed; }

TDeviceCatalogue* SetDeviceCatalogue(TDeviceCatalogue* catalogue) {
  TDeviceCatalogue* old = installed;
  installed = catalogue;
  return old;
}
