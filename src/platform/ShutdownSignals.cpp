/*
 * Turns SIGTERM and SIGHUP into a Qt signal through a non-blocking pipe. The handler writes one
 * byte per signal, a socket notifier wakes ReadPipe in the event loop, and ReadPipe emits
 * Requested for the first signal only.
 */
#include "ShutdownSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kCaught[] = {SIGTERM, SIGHUP};
int pipeFds[2] = {-1, -1};
struct sigaction previous[std::size(kCaught)];

extern "C" void WriteSignalToPipe(int signal) {
  // errno is restored because the handler may interrupt code that is about to read it.
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  (void)!::write(pipeFds[1], &byte, 1);  // a full pipe already holds a request
  errno = savedErrno;
}
}  // namespace

TShutdownSignals::TShutdownSignals(QObject* parent) : QObject(parent) {
  // An already open pipe means another instance is catching the signals, so this one stays inert
  // and Catching returns false.
  if (pipeFds[0] >= 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = WriteSignalToPipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a read or write under way goes on
  for (size_t i = 0; i < std::size(kCaught); ++i) sigaction(kCaught[i], &action, &previous[i]);
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TShutdownSignals::ReadPipe);
}

TShutdownSignals::~TShutdownSignals() {
  if (!notifier_) return;
  // The old dispositions come back before the pipe closes, so no handler can write to a closed
  // descriptor.
  for (size_t i = 0; i < std::size(kCaught); ++i) sigaction(kCaught[i], &previous[i], nullptr);
  delete notifier_;
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

void TShutdownSignals::ReadPipe() {
  unsigned char byte = 0;
  int first = 0;
  while (::read(pipeFds[0], &byte, 1) == 1)
    if (!first) first = byte;
  if (!first || received_) return;
  received_ = first;
  emit Requested(received_);
}
