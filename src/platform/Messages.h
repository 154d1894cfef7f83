#pragma once
// The one seam for every message box and file dialog of the program.
// The program installs a handler that shows real dialogs; tests install a script
// of the texts they expect and the answers to give, and fail on anything else.
#include <QString>
#include <functional>
#include <optional>

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

enum MsgButton : unsigned {
  mbYes = 0x01, mbNo = 0x02, mbOK = 0x04, mbCancel = 0x08,
  mbAbort = 0x10, mbRetry = 0x20, mbIgnore = 0x40,
};
using MsgButtons = unsigned;
constexpr MsgButtons mbYesNo = mbYes | mbNo;
constexpr MsgButtons mbOKCancel = mbOK | mbCancel;
constexpr MsgButtons mbAbortRetry = mbAbort | mbRetry;

// The answers, numbered as the dialogs' modal results.
enum ModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
  mrYes = 6, mrNo = 7,
};

struct MessageRequest {
  QString text;
  MsgType type = MsgType::Information;
  MsgButtons buttons = mbOK;
  QString caption;  // empty: the application's title
  // Shown above every other window: for a message that no window of this copy of
  // the program stands behind (a second start's refusal).
  bool onTop = false;
};

using MessageHandler = std::function<int(const MessageRequest&)>;

// Installs the handler that answers every message; returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// Shows a message and returns the button chosen (a ModalResult).
int MessageDlg(const QString& text, MsgType type, MsgButtons buttons);
// A message with a caption of its own.
int MessageBoxCaption(const QString& text, const QString& caption, MsgType type,
                      MsgButtons buttons);
// An information message with OK.
void ShowMessage(const QString& text);
// The same, shown above every other window.
void ShowMessageOnTop(const QString& text);

struct FileDialogRequest {
  enum Kind { Open, Save } kind = Open;
  QString title;
  QString filter;      // "Panel Configuration Files|*.lyf" (description|pattern pairs)
  // Without the point. When given, a name typed without an extension gets the chosen
  // filter's extension, or this one when the filter names none.
  QString defaultExt;
  QString initialDir;
  QString fileName;
  bool overwritePrompt = false;
};

// What the engineer chose in a file dialog.
struct FileChoice {
  QString fileName;
  // The filter chosen, counted from 0 over the request's description|pattern pairs.
  int filterIndex = 0;
};

using FileDialogHandler = std::function<std::optional<FileChoice>(const FileDialogRequest&)>;

// Installs the handler of open and save dialogs; returns the previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The chosen file name, or nothing when the engineer cancelled.
std::optional<QString> PromptForFile(const FileDialogRequest& request);
// The chosen file name and filter, or nothing when the engineer cancelled.
std::optional<FileChoice> PromptForFileChoice(const FileDialogRequest& request);

// The extension (without the point) that a filter's first pattern names: "txt" for
// "*.txt"; empty for a pattern without one ("*.*", "*").
QString FilterExtension(const QString& filter, int filterIndex);
