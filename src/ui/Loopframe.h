#pragma once
// The loop editor: one row of "Loop Devices" per address of the loop shown (loop 1 to
// 5, or 0 the peripheral loop), the device types of the loop's protocol to insert, and
// the device commands (insert, remove, expanded mode, cut, copy, paste, the diagnostic
// popup). Insert, remove, cut and paste write the configuration's slots at once and
// then rewrite the rows concerned; cell edits reach the configuration when the editor
// is stored. What each cell accepts comes from LoopCellLimits when it is entered.
#include <cstdint>

#include "CellControlDelegate.h"
#include "Copyboard.h"
#include "DeviceCapabilities.h"
#include "GridFrame.h"
#include "LoopCellLimits.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TAddressSlot;
class TLoop;
class TTable;
namespace Ui {
class LoopDeviceList;
}

class TfrmLoopEdit : public TGridFrame {
  Q_OBJECT
 public:
  enum Mode : uint8_t { InsertMode = 0, RemoveMode = 2 };
  // Grid columns in order; the address column is the rows' only header.
  enum Column { colAddress, colDescription, colDeviceType, colZone, colEvent, colGroup, colInputs,
                colExpanded, colInputAction, colPre, colFire, colSensBand, colOutputs, colCount };

  explicit TfrmLoopEdit(QWidget* parent = nullptr);
  ~TfrmLoopEdit() override;

  // Shows loop n (0 the peripheral loop): EditorState 1, the device types, the rows,
  // the title.
  void EditLoop(uint8_t n);
  // Makes loop n the current loop (CurrentLoop) and rebuilds the device types; a
  // number the panel has no loop for selects the peripheral loop.
  void SelectLoop(uint8_t n);
  // Fills "Loop Devices" from the current loop, one row per address.
  void LoadLoopTable(uint8_t n);
  // The loop shown, looked up in the configuration at each use: the editor keeps only
  // its number, so a configuration that New, Open or a recent file put in place of
  // another is never read through what the editor held of the one before. Null while
  // no loop is selected or the configuration has no loop of that number.
  TLoop* ShownLoop() const;

  // --- device types ---
  void FillDeviceTypes();
  void ClearDeviceTypes();
  const TDeviceTypeList& DeviceTypes() const { return types_; }
  TDeviceCapabilities GetDeviceCapabilities(uint32_t dbref) const;

  // --- rows ---
  // Rewrites the table's current row from a slot (with details: description, zone,
  // event and group too).
  void ShowDeviceRow(const TAddressSlot& slot, bool withDetails);
  // Applies the table's current row to a slot by the store rule when the engineer has
  // edited the row (a copy taken to the board); an untouched row changes nothing.
  void StoreDeviceRow(TAddressSlot& slot);
  // The address of the grid's current row (1 when there is none).
  int CurrentAddress() const;
  // Moves the grid (and the table) to an address.
  void GoToAddress(int address);

  // --- device commands ---
  Mode EditMode() const { return mode_; }
  void butInsertClick();
  void butRemoveClick();
  void InsertOrRemoveAtCursor();
  void InsertDevice(int start, TDeviceCapabilities type);
  bool AskExpandedMode(int address, bool ask);
  bool AddressesFree(int first, int last) const;
  void RemoveDevice(bool clearDetails);
  void CutDevices();
  void CopyDevices();
  void PasteDevices();
  // The diagnostic text of the current address (Ctrl+Alt+Enter shows it).
  QString DiagnosticText() const;
  void ShowDiagnostics();
  const TCopyboard& Copyboard() const { return copyboard_; }

  // --- in-cell limits of the current row ---
  TLoopPlace Place() const;
  TSpinLimits CellLimits(int column, int row) const;
  // The in-cell control of a cell as it opens now (kind, range, choices, read-only).
  TCellControl CellControl(int column, int row) const;
  TActionChoice ActionChoiceAt(int row) const;
  // The base-sounder choice for device-type entry index.
  void UpdateBaseSounderChoice(int index);
  // Opens the per-input action dialog for the current row when its device has one.
  void SetupActionChoice(bool openDialog);

  // Binds the grid to "Loop Devices" with the editor's columns, colours and in-cell controls.
  void BindGrid(TTableModel* source) override;

  QTableView* grdDevices;
  QComboBox* cbDeviceTypes;
  QComboBox* cbBaseSounder;
  QLabel* lblWhich;
  QPushButton* butInsert;
  QPushButton* butRemove;
  QAction* actInsert;
  QAction* actDelete;
  QAction* actSelectFocus;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TAddressSlot& SlotAt(int address) const;
  int FirstAddressOfDevice(int address) const;
  int LastAddressOfDevice(int address) const;
  void PlaceDevice(int address, bool second, const TDeviceCapabilities& type);
  void ClearAddress(int address, bool clearDetails);
  void RemoveDeviceAt(int address, bool clearDetails);
  // Rewrites the row of an address from its slot.
  void ShowAddress(int address, bool withDetails);
  void ShowModeColours();
  void BindColumns();
  QVariant CellRole(int row, int column, int role) const;
  void FollowTableCursor(int row);
  TTable& Table() const;

  Ui::LoopDeviceList* ui_;
  int loopNumber_ = -1;  // 0 the peripheral loop, 1..5 a device loop, -1 none yet
  TCopyboard copyboard_;
  TDeviceTypeList types_;
  Mode mode_ = InsertMode;
  bool busy_ = false;  // an own operation moves the table's cursor
  int currentColumn_ = colDescription;
};
