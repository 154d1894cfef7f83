#include "Globals.h"

TLYPanel* CurrentPanel = nullptr;
int PanelType = 1;
uint8_t ProtocolId = 0;
uint8_t ProtocolVariant = 0;
AnsiString ProtocolName;
QString CurrentFileName;
bool HasFileName = false;
bool NoConfigLoaded = true;
bool LoadingConfig = false;
int CurrentLoop = 1;
int CurrentPattern = 1;
int MaxLoops = 0;
int ActiveLoops = 0;
uint8_t EditorState = 0;
uint8_t CommsNetAddress = 1;
