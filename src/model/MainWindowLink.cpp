/*
 * Holds the main-window link and forwards the refused-edit count through it, giving 0 while the
 * link is null.
 */
#include "MainWindowLink.h"

IMainWindow* MainWindowLink = nullptr;

int RefusedEdits() { return MainWindowLink ? MainWindowLink->RefusedEdits() : 0; }
