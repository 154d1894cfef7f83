/*
 * Routes every message box and file dialog through one replaceable handler each, kept in
 * function-local statics that exist from their first use. The message functions build a
 * MessageRequest and end in Ask, and PromptForFile narrows PromptForFileChoice to the file name.
 * Without a handler, a request is logged and gets the most cautious answer.
 */
#include "Messages.h"

#include <QDebug>
#include <QStringList>

namespace {
MessageHandler& messageHandler() {
  static MessageHandler h;
  return h;
}
FileDialogHandler& fileDialogHandler() {
  static FileDialogHandler h;
  return h;
}
}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
  // Moving the old handler out lets the caller put it back later, for example a test reinstalling
  // it when done.
  MessageHandler old = std::move(messageHandler());
  messageHandler() = std::move(handler);
  return old;
}

namespace {
int Ask(const MessageRequest& req) {
  if (messageHandler()) return messageHandler()(req);
  // Nobody to ask: never invent a Yes or an OK; the cautious answer is Cancel/No.
  qWarning().noquote() << "message without a handler:" << req.text;
  // With no handler, mbYesNo gives mrNo and mbOKCancel gives mrCancel. Plain mbOK gives mrOk, the
  // only answer left.
  if (req.buttons & mbCancel) return mrCancel;
  if (req.buttons & mbNo) return mrNo;
  if (req.buttons & mbAbort) return mrAbort;
  return mrOk;
}
}  // namespace

int MessageBoxCaption(const QString& text, const QString& caption, MsgType type,
                      MsgButtons buttons) {
  return Ask(MessageRequest{text, type, buttons, caption});
}

int MessageDlg(const QString& text, MsgType type, MsgButtons buttons) {
  return MessageBoxCaption(text, QString(), type, buttons);
}

void ShowMessage(const QString& text) { MessageDlg(text, MsgType::Custom, mbOK); }

void ShowMessageOnTop(const QString& text) {
  MessageRequest req{text, MsgType::Custom, mbOK, QString()};
  req.onTop = true;
  Ask(req);
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  FileDialogHandler old = std::move(fileDialogHandler());
  fileDialogHandler() = std::move(handler);
  return old;
}

std::optional<FileChoice> PromptForFileChoice(const FileDialogRequest& request) {
  if (fileDialogHandler()) return fileDialogHandler()(request);
  qWarning().noquote() << "file dialog without a handler:" << request.title;
  return std::nullopt;
}

std::optional<QString> PromptForFile(const FileDialogRequest& request) {
  const std::optional<FileChoice> choice = PromptForFileChoice(request);
  if (!choice) return std::nullopt;
  return choice->fileName;
}

QString FilterExtension(const QString& filter, int filterIndex) {
  const QStringList parts = filter.split('|');
  // Patterns sit at the odd indices. For "Text|*.txt;*.log|All|*.*", index 0 gives "*.txt;*.log",
  // whose first pattern yields "txt". Index 1 gives "*.*", refused for its wildcard. An index past
  // the end gives an empty text and so no extension.
  const QString patterns = parts.value(2 * filterIndex + 1);
  const QString first = patterns.split(';', Qt::SkipEmptyParts).value(0).trimmed();
  if (!first.startsWith(QLatin1String("*."))) return {};
  const QString ext = first.mid(2);
  if (ext.isEmpty() || ext.contains('*') || ext.contains('?')) return {};
  return ext;
}
