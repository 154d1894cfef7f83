/*
 * Sets SIGXFSZ to be ignored for the whole process.
 */
#include "FileSizeLimit.h"

#include <csignal>

void TreatFileSizeLimitAsWriteError() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}
