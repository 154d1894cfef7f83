#pragma once
// The forms of the configuration transfer: the transfer dialog frmTransfer, the mismatch
// report frmMismatch and the no-devices prompt frmNoDevices. The entry point creates
// them once, after the main window (which they centre on), and frees them at exit.
class QWidget;

void CreateTransferForms(QWidget* mainWindow);
// Frees the three forms; each clears its global as it goes.
void FreeTransferForms();
