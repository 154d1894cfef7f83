#pragma once
// The loop editor: one row of "Loop Devices" per address of the loop shown (loop 1 to
// 5, or 0 the peripheral loop). For now the plain grid over the loaded rows; the
// device-type list, the in-cell limits and the device commands come later.
#include <cstdint>

#include "GridFrame.h"

class TLoop;

class TfrmLoopEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmLoopEdit(QWidget* parent = nullptr);

  // Shows loop n (0 the peripheral loop): EditorState 1, the loop's rows, the title.
  void EditLoop(uint8_t n);
  // Makes loop n the current loop (CurrentLoop); a number the panel has no loop for
  // selects the peripheral loop, so the rows and CurrentLoop always name one loop.
  void SelectLoop(uint8_t n);
  // Fills "Loop Devices" from the current loop, one row per address.
  void LoadLoopTable(uint8_t n);
  TLoop* Loop() const { return loop_; }

  // The device commands of the main window's Cut, Copy and Paste (still to come).
  void CutDevices() {}
  void CopyDevices() {}
  void PasteDevices() {}

  QTableView* grdDevices;

 private:
  TLoop* loop_ = nullptr;
};
