// The floor that the program's start-up is measured against: the least a Qt program
// does to show what the program shows when it starts, a maximised main window and,
// on the same 55 ms start-up timer after the window is shown, a modal dialog.
// Nothing else: no tables, no plugins beyond the platform's, no forms in advance.
//   startup_floor --startup-probe
// prints "startup-dialog-shown ms=..." when the dialog shows, then closes both, as
// the program does under the same option.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {
constexpr int kStartupTimerMs = 55;  // the program's own start-up timer

class FloorWindow : public QMainWindow {
 public:
  explicit FloorWindow(const QElapsedTimer& clock, bool probe) : clock_(clock), probe_(probe) {
    setWindowTitle(QStringLiteral("Start-up floor"));
    timer_.setSingleShot(true);
    timer_.setInterval(kStartupTimerMs);
    connect(&timer_, &QTimer::timeout, this, &FloorWindow::ShowDialog);
  }

 protected:
  // Under the probe: printed on the dialog's show, as the program's probe does, and
  // the dialog is then cancelled.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !reported_) {
      reported_ = true;
      std::printf("startup-dialog-shown ms=%lld\n", static_cast<long long>(clock_.elapsed()));
      std::fflush(stdout);
      auto* dialog = static_cast<QDialog*>(watched);
      QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
    return false;
  }

  void showEvent(QShowEvent* event) override {
    QMainWindow::showEvent(event);
    timer_.start();
  }

 private:
  void ShowDialog() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Start-up floor"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (probe_) dialog.installEventFilter(this);
    dialog.exec();
    if (probe_) close();
  }

  const QElapsedTimer& clock_;
  const bool probe_;
  QTimer timer_;
  bool reported_ = false;
};
}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  QApplication app(argc, argv);
  FloorWindow window(clock, app.arguments().contains(QStringLiteral("--startup-probe")));
  window.showMaximized();
  return app.exec();
}
