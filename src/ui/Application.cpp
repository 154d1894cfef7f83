#include "Application.h"

#include <QString>

#include "Messages.h"
#include "ProductNames.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("ostle6"));
  // The application title is not made Qt's display name: the desktop would append it
  // to every window caption ("Ostle 6.23A — LY Configuration tool v6.23A"). Plain
  // messages carry it as their caption instead.
  setApplicationVersion(QString::fromLatin1(ProductVersion));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  return RunGuarded([&] { return QApplication::notify(receiver, event); });
}

bool TApplication::RunGuarded(const std::function<bool()>& handler) {
  try {
    return handler();
  } catch (...) {
    ShowException(std::current_exception());
  }
  return false;
}

void TApplication::ShowException(const std::exception_ptr& error) {
  QString text;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = QString::fromLocal8Bit(e.what());
  } catch (const QString& s) {
    text = s;
  } catch (...) {
    text = QStringLiteral("An unexpected error occurred.");
  }
  if (text.isEmpty()) text = QStringLiteral("An unexpected error occurred.");
  // A message box shown from inside this display must not recurse into it.
  static bool showing = false;
  if (showing) return;
  showing = true;
  MessageDlg(text, MsgType::Error, mbOK);
  showing = false;
}
