#pragma once
// The slot that owns the program's one communications module. InstallComms puts a
// module in place (Comms points at it); FreeComms frees it, which hangs up a line
// its dial-up dialog still holds. Nothing else deletes the module.
#include <memory>

#include "Tovancomms.h"

void InstallComms(std::unique_ptr<TComms> comms);
void FreeComms();
