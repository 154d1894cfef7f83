/*
 * Maps each prompt onto MessageDlg with its icon type and buttons; a question returns true only
 * for its named button (Yes or Retry), and any other result counts as false.
 */
#include "PanelPrompts.h"

#include "Messages.h"

bool TMessagePrompts::ConfirmWarning(const QString& text) {
  return MessageDlg(text, MsgType::Warning, mbYesNo) == mrYes;
}

void TMessagePrompts::Warn(const QString& text) { MessageDlg(text, MsgType::Warning, mbOK); }

void TMessagePrompts::Inform(const QString& text) { MessageDlg(text, MsgType::Information, mbOK); }

bool TMessagePrompts::AskRetry(const QString& text) {
  return MessageDlg(text, MsgType::Confirmation, mbAbortRetry) == mrRetry;
}

bool TMessagePrompts::ConfirmYesNo(const QString& text) {
  return MessageDlg(text, MsgType::Confirmation, mbYesNo) == mrYes;
}

void TMessagePrompts::ShowError(const QString& text) { MessageDlg(text, MsgType::Error, mbOK); }
