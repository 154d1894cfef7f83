#include "PanelPrompts.h"

#include "Messages.h"

bool TMessagePrompts::ConfirmWarning(const QString& text) {
  return MessageDlg(text, MsgType::Warning, mbYesNo) == mrYes;
}

void TMessagePrompts::Warn(const QString& text) { MessageDlg(text, MsgType::Warning, mbOK); }

void TMessagePrompts::Inform(const QString& text) { MessageDlg(text, MsgType::Information, mbOK); }
