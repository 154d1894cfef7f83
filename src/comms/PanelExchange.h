#pragma once
// The opening of every panel dialog's exchange: open the port and register the
// dialog with Comms; giving up on a silent panel ends the dialog with OK. A port
// that cannot be opened is said in a message and the dialog then closes itself.
class QDialog;
class TPanelPrompts;

// True when the exchange runs and the first request may be sent. The communications
// module asks about a silent panel through `prompts` (none: the message boxes).
bool StartPanelExchange(QDialog* dialog, TPanelPrompts* prompts = nullptr);
