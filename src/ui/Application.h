#pragma once
// The application object: an exception that escapes an event handler is shown by one
// display (an error message with the exception's text) and the event loop goes on.
#include <QApplication>
#include <exception>
#include <functional>

class TApplication : public QApplication {
  Q_OBJECT
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // Runs one handler; an exception escaping it is shown and the result is false.
  static bool RunGuarded(const std::function<bool()>& handler);
  // The application's exception display.
  static void ShowException(const std::exception_ptr& error);
};
