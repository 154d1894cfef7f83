#pragma once
// The program's real message boxes and file dialogs behind the message seam.
#include <QString>

#include "Messages.h"

// Installs the QMessageBox / QFileDialog handlers (done once by the entry point).
void InstallMessageBoxes();

// "Panel Configuration Files|*.lyf|All|*.*;*.x" -> "Panel Configuration Files (*.lyf);;All (*.* *.x)"
QString QtFileFilter(const QString& filter);
// The caption of a message box of this kind when the caller gives none.
QString MessageCaption(MsgType type);
// The answer given for a button of the box.
int ShowMessageBox(const MessageRequest& request);
// The file dialog: the name and the filter chosen, nothing when cancelled.
std::optional<FileChoice> ShowFileDialog(const FileDialogRequest& request);
