#include "WindowSystemUse.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

namespace {

bool used = false;       // the running test went through the window system
bool inTest = false;
bool outsideTest = false;  // input came while no test ran

void Use() {
  if (inTest)
    used = true;
  else
    outsideTest = true;
}

// Every key event counts, sent by QTest or by hand; mouse events count when they come as
// the window system's (QTest's do), since a widget may make moves of its own.
class InputWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        Use();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        if (e->spontaneous()) Use();
        break;
      default:
        break;
    }
    return false;
  }
};

class Recorder : public ::testing::EmptyTestEventListener {
 public:
  explicit Recorder(const QString& path) : file_(path) {
    // Made at once, so that an executable none of whose tests used the window system
    // still leaves its (empty) record.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
      ADD_FAILURE() << "the record of window tests cannot be written: " << path.toStdString();
  }

 private:
  void OnTestStart(const ::testing::TestInfo&) override {
    Flush();
    used = false;
    inTest = true;
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    inTest = false;
    if (used) Write(QByteArray(info.test_suite_name()) + '.' + info.name());
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { Flush(); }

  void Flush() {
    if (!outsideTest) return;
    outsideTest = false;
    Write("*");
  }
  // One write a line: the shares of an executable append to one file side by side.
  void Write(const QByteArray& name) {
    if (!file_.isOpen()) return;
    const QByteArray line = name + '\n';
    if (file_.write(line) != line.size() || !file_.flush())
      ADD_FAILURE() << "the record of window tests cannot be written: " << file_.fileName().toStdString();
  }

  QFile file_;
};

}  // namespace

void NoteWindowSystemUse() { Use(); }

void InstallWindowSystemUseRecord(testing::TestEventListeners& listeners) {
  const QString folder = qEnvironmentVariable("OSTLE_WINDOW_TESTS");
  if (folder.isEmpty() || !QCoreApplication::instance()) return;
  QDir().mkpath(folder);
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  QCoreApplication::instance()->installEventFilter(new InputWatch(QCoreApplication::instance()));
  listeners.Append(new Recorder(QDir(folder).filePath(name)));
}
