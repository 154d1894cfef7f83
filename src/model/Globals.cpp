#include "Globals.h"

#include "classTPanel.h"

TLYPanel* CurrentPanel = nullptr;

namespace {
std::unique_ptr<TLYPanel>& Slot() {
  static std::unique_ptr<TLYPanel> slot;
  // A configuration that CurrentPanel no longer points at was put aside by code
  // that lent the pointer for a while; the slot lets it go rather than free it.
  if (slot && slot.get() != CurrentPanel) (void)slot.release();
  return slot;
}
}  // namespace

void SetCurrentPanel(std::unique_ptr<TLYPanel> panel) {
  std::unique_ptr<TLYPanel>& slot = Slot();
  CurrentPanel = panel.get();
  slot = std::move(panel);
}

void FreeCurrentPanel() { SetCurrentPanel(nullptr); }

std::unique_ptr<TLYPanel> TakeCurrentPanel() {
  std::unique_ptr<TLYPanel> panel = std::move(Slot());
  CurrentPanel = nullptr;
  return panel;
}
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
