#pragma once
// The live panel display "Summary Screen": the connected panel's front (one of six
// looks) with its display lines, lights and keys, a tree of its devices with their
// states, its information and its recent events. The poll and every request belong
// to a TLiveSession; the dialog shows what the session reports and turns keys, clicks
// and the tree's popup into commands of the front's queue.
#include <QDialog>
#include <array>
#include <memory>

#include "Logger.h"
#include "Intdisplay.h"
#include "LiveSession.h"
#include "PanelPrompts.h"
#include "Table.h"
#include "TableModel.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TComms;
class TFaciaLook;
class TfrmInspect;
class TfrmEvacuate;

class TfrmPanel : public QDialog {
  Q_OBJECT
 public:
  // The front state and communications module default to the program's IPanel and Comms.
  explicit TfrmPanel(QWidget* parent = nullptr, TIPanel* front = nullptr, TComms* comms = nullptr);
  ~TfrmPanel() override;

  TLiveSession* Session() { return &session_; }
  TIPanel& Front() { return *front_; }
  // The look, made when it is first asked for (hidden until it is attached).
  TFaciaLook* Look(TFacia look);
  TFaciaLook* ShownLook() const;
  TfrmInspect* Inspector;
  // The countdown used by the evacuation key: frmEvacuate when the program made one.
  TfrmEvacuate* Evacuate() const;

  QTreeWidget* trvDevices;
  QPushButton* butInspect;
  QPushButton* butClose;
  QLabel* lblPleaseWait;
  QTabWidget* PageControl;
  QLabel *lblName, *lblService, *lblSoftVersion, *lblProtocol, *lblLoopsInUse, *lblMaxZones;
  QTableView* grdLog;
  TTable tblLog;  // "RELog", made afresh in the program folder at each opening
  TTableModel* dsLog;
  QLabel* lblNotAvailable;
  QMenu* menDevice;
  QAction* pmiInspectDevice;
  QAction* pmiEDDevice;

  // The tree's node of a device (group 0 the peripheral loop), or null.
  QTreeWidgetItem* DeviceNode(int group, int address) const;
  QTreeWidgetItem* GroupNode(int group) const { return groupNodes_[group]; }
  static int NodeImage(const QTreeWidgetItem* item);

  // Keyboard: the facia key index of a key, or -1 (Windows' key map on Qt keys).
  static int FaciaKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
  void FormKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
  void FormKeyUp(int qtKey, Qt::KeyboardModifiers modifiers);

  void InspectSelected();
  void menDevicePopup();
  void pmiEDDeviceClick();
  // The popup as the right mouse button shows it, for the selected node.
  bool PopupAvailable() const;

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Every way out ends the session and closes the port; the result is always OK.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormShow();
  void ResetDisplay();
  void ShowPanelInfo();
  void SelectFacia(TFacia look);
  void HideFacias();
  void BuildDeviceTree();
  void SyncGroup(int group);
  void ShowRecentEvents();
  void RecreateLogTable();
  void trvDevicesChange();
  void AbortFromLink();
  // The display's link is open and a queued command would still be sent.
  bool LinkOpen() const;
  // The countdown, shown only while the link is open; its OK counts only if the link
  // is still open when it ends.
  int RunEvacuation();
  // Ends the inspection, the countdown and any question still open over the display.
  void EndOwnedDialogs();
  void ApplyModalResult(int result);
  TLiveConnection Connection() const;

  TComms* Link() const;  // the module given, else the program's Comms

  TMessagePrompts prompts_;  // what the display, its keys and the link ask the engineer
  std::unique_ptr<TIPanel> ownFront_;  // when the program made no IPanel
  TIPanel* front_;
  TComms* comms_;
  TLiveSession session_;
  TMissedLogWatch logWatch_{nullptr};  // the records of this display that were not written
  // Made when first needed: a panel shows one of them, and making all six held up the
  // program's start, when this dialog is made.
  std::array<TFaciaLook*, 6> looks_{};
  std::array<QTreeWidgetItem*, TLiveSession::GROUPS> groupNodes_{};
  std::array<std::array<QTreeWidgetItem*, TLiveSession::MAX_ADDRESS + 1>, TLiveSession::GROUPS> deviceNodes_{};
  std::unique_ptr<TfrmEvacuate> ownEvacuate_;
  QWidget* faciaArea_;
  bool closing_ = false;
};

extern TfrmPanel* frmPanel;
