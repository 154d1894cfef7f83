#pragma once
// The forms of the panel dialogs: the transfer dialog frmTransfer, the mismatch report
// frmMismatch, the no-devices prompt frmNoDevices, the live display frmPanel and the
// evacuation countdown frmEvacuate. The entry point creates
// them once, after the main window (which they centre on), and frees them at exit.
class QWidget;

void CreateTransferForms(QWidget* mainWindow);
// Frees the forms; each clears its global as it goes.
void FreeTransferForms();
