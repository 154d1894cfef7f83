#include "MainWindowLink.h"

IMainWindow* MainWindowLink = nullptr;
