#pragma once
// SIGTERM and SIGHUP (a logout, a shutdown, `kill`) would end the program at once,
// leaving its lock file and working tables behind and its recent-file list unwritten.
// While a TShutdownSignals lives, they are caught instead: the handler only writes the
// signal's number into a pipe (all a signal handler may safely do), and the event loop
// reads it and emits Requested, so the program ends through its normal close.
#include <QObject>

class QSocketNotifier;

class TShutdownSignals : public QObject {
  Q_OBJECT
 public:
  // One at a time in a process; the dispositions before it come back when it goes.
  explicit TShutdownSignals(QObject* parent = nullptr);
  ~TShutdownSignals() override;
  TShutdownSignals(const TShutdownSignals&) = delete;
  TShutdownSignals& operator=(const TShutdownSignals&) = delete;

  // Whether the signals are caught (the pipe and the handlers could be set up).
  bool Catching() const { return notifier_ != nullptr; }
  // The first signal received; 0 until one came.
  int Received() const { return received_; }

 signals:
  // Once, for the first signal; later ones change nothing.
  void Requested(int signal);

 private:
  void ReadPipe();
  QSocketNotifier* notifier_ = nullptr;
  int received_ = 0;
};
