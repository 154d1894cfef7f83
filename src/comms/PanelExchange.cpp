/*
 * Starts a dialog's panel exchange; if that fails, it disables the link manager, reports the
 * port's error and closes the dialog.
 */
#include "PanelExchange.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "Messages.h"
#include "Tovancomms.h"

bool StartPanelExchange(QDialog* dialog, TPanelPrompts* prompts) {
  QPointer<QDialog> guarded(dialog);
  const bool opened = Comms->StartExchange(dialog, [guarded] {
    // Giving up on a silent panel: the manager is already disabled.
    if (guarded) guarded->done(QDialog::Accepted);
  }, prompts);
  if (opened) return true;
  Comms->Mgr->SetEnabled(false);
  MessageDlg(QStringLiteral("The port could not be opened.\n\n") + Comms->PortError(), MsgType::Error, mbOK);
  // The close is deferred to the event loop, so it also works when called while the dialog is
  // still being shown; the QPointer skips a dialog that is already gone.
  QTimer::singleShot(0, dialog, [guarded] {
    if (guarded) guarded->done(QDialog::Accepted);
  });
  return false;
}
