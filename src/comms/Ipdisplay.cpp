/*
 * Drives the modal live panel display. Opening installs the front's evacuation and prompt hooks
 * and a key filter for the whole application, starts the link's exchange and opens the
 * TLiveSession. The session then reports panel information, the look to show, the device tree,
 * group updates and recent events through callbacks that this dialog turns into widgets. Keys, the
 * tree's popup and the Inspect button go back as commands to the front or the session. Every way
 * out runs done, which marks the display as closing, ends any dialog open over it, drops the
 * front's queue, closes the session and ends the exchange.
 */
#include "Ipdisplay.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Evacuation.h"
#include "Facia.h"
#include "GridColumns.h"
#include "Inspectform.h"
#include "Messages.h"
#include "RecentEventsTable.h"
#include "Tovancomms.h"
#include "ui_Ipdisplay.h"

// The first display made; its destructor clears it.
TfrmPanel* frmPanel = nullptr;

namespace {
constexpr int kDataRole = Qt::UserRole;       // group: loop number on the wire; device: address
constexpr int kImageRole = Qt::UserRole + 1;  // the node's image

// The tree's pictures: normal, fire, fault, disabled, peripheral group, loops 1 to 5.
QIcon TreeImage(int index) {
  // Indexes 0 to 3 draw circles for device states, and 4 upward draw squares; 5 to 9 also print
  // the loop number. Index 7, which BuildDeviceTree gives loop 3, is a blue square marked "3".
  // Out-of-range indexes take the colour of index 0 or 9.
  static const QColor colours[10] = {Qt::green, Qt::red, QColor(255, 165, 0), Qt::gray, Qt::darkCyan,
                                     Qt::blue, Qt::blue, Qt::blue, Qt::blue, Qt::blue};
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(colours[qBound(0, index, 9)]);
  if (index >= 4)
    p.drawRect(1, 1, 11, 11);
  else
    p.drawEllipse(1, 1, 11, 11);
  if (index >= 5) {
    p.setPen(Qt::white);
    p.drawText(QRect(1, 1, 12, 12), Qt::AlignCenter, QString::number(index - 4));
  }
  return QIcon(pm);
}

// Text equal to LiveTexts::NotAvailable is drawn red; any other text clears the style sheet.
void SetInfoText(QLabel* label, const AnsiString& text) {
  label->setText(ToQString(text));
  label->setStyleSheet(text == LiveTexts::NotAvailable ? QStringLiteral("color: red") : QString());
}
}  // namespace

// ownFront_ is made only when neither a front nor the program's IPanel exists, and front_ then
// points at it. session_ is bound to *front_, which works because front_ is declared, and so
// initialised, before session_.
TfrmPanel::TfrmPanel(QWidget* parent, TIPanel* front, TComms* comms)
    : QDialog(parent),
      tblLog(RecentEventsSchema()),
      ownFront_(front || IPanel ? nullptr : std::make_unique<TIPanel>()),
      front_(front ? front : IPanel ? IPanel : ownFront_.get()),
      comms_(comms),
      session_(*front_) {
  Ui::TfrmPanel ui;
  ui.setupUi(this);
  setFixedSize(632, 423);  // the client area the look, the tree and the pages were laid out for
  trvDevices = ui.trvDevices;
  butInspect = ui.butInspect;
  faciaArea_ = ui.pnlFacia;
  lblPleaseWait = ui.lblPleaseWait;
  PageControl = ui.PageControl;
  lblName = ui.lblName;
  lblService = ui.lblService;
  lblSoftVersion = ui.lblSoftVersion;
  lblProtocol = ui.lblProtocol;
  lblLoopsInUse = ui.lblLoopsInUse;
  lblMaxZones = ui.lblMaxZones;
  grdLog = ui.grdLog;
  lblNotAvailable = ui.lblNotAvailable;
  // "&Close" sits beside the page tabs along the foot of the page control.
  butClose = new QPushButton(QStringLiteral("&Close"), this);
  butClose->setObjectName("butClose");
  butClose->setAutoDefault(false);
  PageControl->setCornerWidget(butClose, Qt::BottomRightCorner);
  QFont small = grdLog->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  grdLog->setFont(small);
  dsLog = new TTableModel(this);
  // Makes a column reader from a TRecentEvent member. The grid's row indexes session_.RecentEvents
  // directly, and rows past its end read as empty, so the loop, address and sub columns come from
  // the session rather than from the table.
  auto rowText = [this](QString (TRecentEvent::*text)() const) {
    return [this, text](int row, const QVariant&) {
      return row < session_.RecentEvents.size() ? (session_.RecentEvents[row].*text)() : QString();
    };
  };
  dsLog->SetColumns({{"fldEventNo"}, {"fldDate"}, {"fldTime"}, {"fldPanel"}, {"fldDescription"},
                     {"fldLoop", {}, rowText(&TRecentEvent::LoopText)},
                     {"fldAddress", {}, rowText(&TRecentEvent::AddressText)},
                     {"fldSub", {}, rowText(&TRecentEvent::SubText)}});
  grdLog->setModel(dsLog);
  // Columns in characters, each at least as wide as its heading; the page scrolls sideways.
  SetColumnChars(grdLog, {3, 5, 5, 3, 40, 3, 3, 3});

  menDevice = new QMenu(this);
  menDevice->setObjectName("menDevice");
  pmiInspectDevice = menDevice->addAction(QStringLiteral("&Inspect Device"));
  pmiInspectDevice->setObjectName("pmiInspectDevice");
  menDevice->addSeparator();
  pmiEDDevice = menDevice->addAction(QStringLiteral("&Disable Device"));
  pmiEDDevice->setObjectName("pmiEDDevice");

  // Made once and reused for every inspection; it is a child of this dialog, so EndOwnedDialogs
  // and AbortFromLink can end it.
  Inspector = new TfrmInspect(this);

  // Close shuts the port before done, which then also ends the session and the exchange.
  connect(butClose, &QPushButton::clicked, this, [this] {
    if (Link()) Link()->ClosePort();
    done(mrOk);
  });
  connect(butInspect, &QPushButton::clicked, this, [this] { InspectSelected(); });
  connect(pmiInspectDevice, &QAction::triggered, this, [this] { InspectSelected(); });
  connect(pmiEDDevice, &QAction::triggered, this, [this] { pmiEDDeviceClick(); });
  connect(trvDevices, &QTreeWidget::currentItemChanged, this, [this] { trvDevicesChange(); });
  // On double click, only device nodes, the ones with a parent group, are inspected.
  connect(trvDevices, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (item && item->parent()) InspectSelected();
  });
  connect(trvDevices, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (QTreeWidgetItem* item = trvDevices->itemAt(pos)) trvDevices->setCurrentItem(item);  // right click selects
    if (!PopupAvailable()) return;
    menDevicePopup();
    menDevice->popup(trvDevices->viewport()->mapToGlobal(pos));
  });
  // Page 1 is the recent events page; the session is told when it becomes or stops being the
  // current page.
  connect(PageControl, &QTabWidget::currentChanged, this,
          [this](int index) { session_.SetRecentEventsPageActive(index == 1); });

  session_.OnPanelInfo = [this] { ShowPanelInfo(); };
  session_.OnSelectFacia = [this](TFacia look) { SelectFacia(look); };
  session_.OnTreeBuilt = [this] { BuildDeviceTree(); };
  session_.OnDevicesChanged = [this](int group) { SyncGroup(group); };
  session_.OnTreeEnabled = [this] { trvDevices->setEnabled(true); };
  session_.OnRecentEvents = [this] { ShowRecentEvents(); };
  if (!frmPanel) frmPanel = this;
}

TfrmPanel::~TfrmPanel() {
  // Teardown mirrors FormShow. The filter goes, and the model lets go of the table before the
  // table closes. The front's hooks are cleared too, Prompts only if it still points at this
  // display's prompts.
  qApp->removeEventFilter(this);
  dsLog->SetTable(nullptr);
  tblLog.Close();
  if (Link()) Link()->ReleaseExchangeOwner(this);
  if (front_ && front_->ShowEvacuation) front_->ShowEvacuation = nullptr;
  if (front_ && front_->Prompts == &prompts_) front_->Prompts = nullptr;
  if (frmPanel == this) frmPanel = nullptr;
}

// frmEvacuate wins when the program made one; otherwise a countdown owned by this display is made
// on first use, which needs const_cast because the method is const.
TfrmEvacuate* TfrmPanel::Evacuate() const {
  if (frmEvacuate) return frmEvacuate;
  auto* self = const_cast<TfrmPanel*>(this);
  if (!self->ownEvacuate_) self->ownEvacuate_ = std::make_unique<TfrmEvacuate>(self);
  return self->ownEvacuate_.get();
}

// The six looks lie over "Please Wait"; one is shown once the panel has answered.
TFaciaLook* TfrmPanel::Look(TFacia look) {
  // The slot is a reference into looks_, so the new look is stored in place; it starts hidden at
  // the facia area's origin and forwards its modal results to ApplyModalResult.
  TFaciaLook*& l = looks_[int(look)];
  if (!l) {
    l = new TFaciaLook(look, faciaArea_);
    l->hide();
    l->move(0, 0);
    l->OnModalResult = [this](int result) { ApplyModalResult(result); };
  }
  return l;
}

TFaciaLook* TfrmPanel::ShownLook() const {
  for (TFaciaLook* l : looks_)
    if (l && l->isVisible()) return l;
  return nullptr;
}

TComms* TfrmPanel::Link() const { return comms_ ? comms_ : Comms; }

TLiveConnection TfrmPanel::Connection() const {
  TLiveConnection c;
  TComms* comms = Link();
  c.Mgr = comms->Mgr;
  // The net address is read at each call rather than copied now, so a later change of
  // comms->NetAddress reaches the session.
  c.NetAddress = [comms] { return comms->NetAddress; };
  c.Logger = comms->ActivityLog.get();
  c.Modem = comms->IsModemConnected();
  c.InspectOnly = comms->IsInspectOnly();
  c.RemoteEvacuation = comms->GetRemoteEvacuation();
  // Forwards the session's choice of a long or short prompt period to the module.
  c.SetPromptPeriod = [comms](bool longPeriod) {
    if (longPeriod)
      comms->SetLongPromptPeriod();
    else
      comms->SetShortPromptPeriod();
  };
  return c;
}

// ---- Opening ------------------------------------------------------------------------

void TfrmPanel::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centres over the parent each time it is shown, before the display is reset and opened.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  FormShow();
}

void TfrmPanel::FormShow() {
  closing_ = false;
  // A fresh watch on the activity log for each opening; done reports what it missed.
  logWatch_ = TMissedLogWatch(Link()->ActivityLog.get());
  // The front's hooks and the key filter are in place before the exchange and session start, so
  // the first replies and keys already reach this display.
  front_->ShowEvacuation = [this] { return RunEvacuation(); };
  front_->Prompts = &prompts_;
  ResetDisplay();
  qApp->installEventFilter(this);
  // When the port cannot open, the manager is disabled and the error shown. done is deferred to
  // the event loop so it runs after this show has finished, and the session is never opened.
  if (!Link()->StartExchange(this, [this] { AbortFromLink(); }, &prompts_)) {
    Link()->Mgr->SetEnabled(false);
    prompts_.ShowError(QStringLiteral("The port could not be opened.\n\n") + Link()->PortError());
    QTimer::singleShot(0, this, [this] { done(mrOk); });
    return;
  }
  session_.Open(Connection());
}

void TfrmPanel::ResetDisplay() {
  trvDevices->clear();
  // The node arrays are cleared along with the tree, since clear() deletes the items they point
  // at.
  groupNodes_.fill(nullptr);
  for (auto& g : deviceNodes_) g.fill(nullptr);
  butInspect->setEnabled(false);
  for (QLabel* l : {lblName, lblService, lblSoftVersion, lblProtocol, lblLoopsInUse, lblMaxZones})
    SetInfoText(l, LiveTexts::NotAvailable);
  HideFacias();
  // Signals are blocked so that returning to page 0 sends no currentChanged to the session.
  PageControl->blockSignals(true);
  PageControl->setCurrentIndex(0);
  PageControl->blockSignals(false);
  RecreateLogTable();
  // Enabling and disabling devices is hidden only for an inspect-only modem connection.
  pmiEDDevice->setVisible(!(Link()->IsModemConnected() && Link()->IsInspectOnly()));
  faciaArea_->setFocus();
}

void TfrmPanel::HideFacias() {
  for (TFaciaLook* l : looks_)
    if (l) l->hide();
  lblPleaseWait->show();
}

void TfrmPanel::SelectFacia(TFacia look) {
  HideFacias();
  // Only the chosen look is attached; all the others stay hidden.
  Look(look)->AttachToPanel(*front_);
  lblPleaseWait->hide();
}

void TfrmPanel::ShowPanelInfo() {
  SetInfoText(lblName, session_.NameText);
  SetInfoText(lblService, session_.ServiceText);
  SetInfoText(lblSoftVersion, session_.SoftVersionText);
  SetInfoText(lblProtocol, session_.ProtocolText);
  SetInfoText(lblLoopsInUse, session_.LoopsText);
  SetInfoText(lblMaxZones, session_.ZonesText);
}

// ---- The device tree ----------------------------------------------------------------

void TfrmPanel::BuildDeviceTree() {
  trvDevices->clear();
  groupNodes_.fill(nullptr);
  for (auto& g : deviceNodes_) g.fill(nullptr);
  // Loops take groupNodes_ slots 1 to LoopCount and carry their own number as data. The
  // peripherals take slot 0 but carry 6, the number the inspector's caption treats as the
  // peripheral loop. With LoopCount 2 the tree holds Loop 1, Loop 2 and Peripherals, in that
  // order.
  for (int loop = 1; loop <= session_.LoopCount; ++loop) {
    auto* item = new QTreeWidgetItem(trvDevices, {QStringLiteral("Loop ") + QString::number(loop)});
    item->setData(0, kDataRole, loop);
    item->setIcon(0, TreeImage(4 + loop));
    groupNodes_[loop] = item;
  }
  auto* per = new QTreeWidgetItem(trvDevices, {QStringLiteral("Peripherals")});
  per->setData(0, kDataRole, 6);
  per->setIcon(0, TreeImage(4));
  groupNodes_[0] = per;
}

void TfrmPanel::SyncGroup(int group) {
  QTreeWidgetItem* parent = groupNodes_[group];
  if (!parent) return;
  bool added = false;
  // Walks every address of the group against session_.Nodes: NO_NODE removes any node there, and
  // anything else makes a node if needed and updates its picture.
  for (int a = 1; a <= TLiveSession::MAX_ADDRESS; ++a) {
    const qint8 image = session_.Nodes[group][a];
    QTreeWidgetItem*& item = deviceNodes_[group][a];
    if (image == TLiveSession::NO_NODE) {
      delete item;
      item = nullptr;
      continue;
    }
    if (!item) {
      item = new QTreeWidgetItem({QStringLiteral("Address ") + QString::number(a)});
      item->setData(0, kDataRole, a);
      int at = 0;
      while (at < parent->childCount() && parent->child(at)->data(0, kDataRole).toInt() < a) ++at;
      parent->insertChild(at, item);
      added = true;
    }
    // A new item has no image data, which reads as 0, so a device in image 0 would look unchanged;
    // the null icon check makes sure it still gets its picture.
    if (item->data(0, kImageRole).toInt() != image || item->icon(0).isNull()) {
      item->setData(0, kImageRole, int(image));
      item->setIcon(0, TreeImage(image));
    }
  }
  // The tree is expanded only when a node was added, so removals and picture changes leave its
  // expansion as it was.
  if (added) trvDevices->expandAll();
}

QTreeWidgetItem* TfrmPanel::DeviceNode(int group, int address) const {
  // Out-of-range groups or addresses give null rather than reading past the arrays.
  if (group < 0 || group >= TLiveSession::GROUPS || address < 1 || address > TLiveSession::MAX_ADDRESS) return nullptr;
  return deviceNodes_[group][address];
}

// Gives -1 for a null item; a group node has no image data and reads as 0.
int TfrmPanel::NodeImage(const QTreeWidgetItem* item) { return item ? item->data(0, kImageRole).toInt() : -1; }

void TfrmPanel::trvDevicesChange() {
  QTreeWidgetItem* item = trvDevices->currentItem();
  // Inspect is enabled only for device nodes, the ones with a parent group.
  butInspect->setEnabled(item && item->parent());
}

bool TfrmPanel::PopupAvailable() const {
  QTreeWidgetItem* item = trvDevices->currentItem();
  return item && item->parent();
}

void TfrmPanel::menDevicePopup() {
  QTreeWidgetItem* item = trvDevices->currentItem();
  // The action's text follows the device's current picture: a disabled device offers Enable.
  pmiEDDevice->setText(NodeImage(item) == TLiveSession::imgDisabled ? QStringLiteral("&Enable Device")
                                                                      : QStringLiteral("&Disable Device"));
}

void TfrmPanel::pmiEDDeviceClick() {
  QTreeWidgetItem* item = trvDevices->currentItem();
  if (!item || !item->parent()) return;
  // The peripheral group carries 6 in the tree but is group 0 for the session, so 6 is turned back
  // to 0; loop numbers pass unchanged.
  const int wire = item->parent()->data(0, kDataRole).toInt();
  session_.ToggleDevice(quint8(wire == 6 ? 0 : wire), quint8(item->data(0, kDataRole).toInt()));
}

void TfrmPanel::InspectSelected() {
  QTreeWidgetItem* item = trvDevices->currentItem();
  // Nothing is inspected once the display is closing.
  if (!item || !item->parent() || closing_) return;
  // The display's poll stays suspended for the whole modal inspection, which uses the same
  // manager.
  session_.SuspendPoll();
  TComms* comms = Link();
  const int result = Inspector->InspectDevice(comms->Mgr, [comms] { return comms->NetAddress; }, session_.ProtocolText,
                                              quint8(item->parent()->data(0, kDataRole).toInt()),
                                              quint8(item->data(0, kDataRole).toInt()));
  // Abort means the link gave up during the inspection, so the display ends as well.
  if (result == mrAbort) {
    done(mrAbort);
    return;
  }
  // The display polls again once whatever the inspection left outstanding is over.
  if (!closing_) session_.ResumePoll();
}

// ---- Recent events ------------------------------------------------------------------

void TfrmPanel::RecreateLogTable() {
  // The model lets go of the table before the table is deleted and made afresh; the model gets it
  // back only when that succeeds.
  dsLog->SetTable(nullptr);
  try {
    tblLog.DeleteTable();
    tblLog.CreateAndOpen();
    dsLog->SetTable(&tblLog);
  } catch (const ETableError& e) {
    // The display works on; only the list of recent events stays empty.
    prompts_.ShowError(QStringLiteral("The recent events cannot be shown:\n\n") + QString::fromUtf8(e.what()));
  }
}

void TfrmPanel::ShowRecentEvents() {
  // The grid or the "not available" label follows the session's flag even when the table is not
  // open.
  grdLog->setVisible(session_.RecentEventsAvailable);
  lblNotAvailable->setVisible(!session_.RecentEventsAvailable);
  if (!tblLog.Active()) return;
  try {
    FillRecentEvents(tblLog, session_.RecentEvents);
  } catch (const ETableError& e) {
    // After a failed fill the table is closed and detached, so later reports skip the fill through
    // the Active check above.
    tblLog.Close();
    dsLog->SetTable(nullptr);
    prompts_.ShowError(QStringLiteral("The recent events cannot be shown:\n\n") + QString::fromUtf8(e.what()));
    return;
  }
  if (!session_.RecentEvents.isEmpty()) grdLog->selectRow(0);
}

// ---- Keys ---------------------------------------------------------------------------

int TfrmPanel::FaciaKeyOf(int key, Qt::KeyboardModifiers modifiers) {
  // Digits, A to J and N to W each give indexes 0 to 9, so "C" and "P" both give 2. Keys with the
  // keypad flag give -1 even when they are digits.
  if (modifiers & Qt::KeypadModifier) return -1;  // the numeric keypad is not mapped
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
  if (key >= Qt::Key_A && key <= Qt::Key_J) return key - Qt::Key_A;
  if (key >= Qt::Key_N && key <= Qt::Key_W) return key - Qt::Key_N;
  // Shift with a digit key gives its sign on the main keyboard.
  static const int shiftedDigits[10] = {Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign,
                                        Qt::Key_Dollar, Qt::Key_Percent, Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                        Qt::Key_Asterisk, Qt::Key_ParenLeft};
  // Shift+5 arrives as Key_Percent and so maps to 5, like the digit itself.
  for (int d = 0; d < 10; ++d)
    if (key == shiftedDigits[d]) return d;
  switch (key) {
    case Qt::Key_K: case Qt::Key_X: case Qt::Key_F2: case Qt::Key_Period: case Qt::Key_Greater:
      return FaciaKey::Right;
    case Qt::Key_L: case Qt::Key_Y: case Qt::Key_F3: case Qt::Key_Comma: case Qt::Key_Less:
    case Qt::Key_Backspace: case Qt::Key_Delete:
      return FaciaKey::Left;
    case Qt::Key_M: case Qt::Key_Z: case Qt::Key_F4: return FaciaKey::Change;
    case Qt::Key_F11: return FaciaKey::Yes;
    case Qt::Key_F10: return FaciaKey::No;
    case Qt::Key_Return: case Qt::Key_F9: return FaciaKey::Enter;
    case Qt::Key_F8: return FaciaKey::Evac;
    case Qt::Key_F7: return FaciaKey::Silence;
    case Qt::Key_F6: return FaciaKey::Mute;
    case Qt::Key_F1: return FaciaKey::Accept;
    case Qt::Key_F5: return FaciaKey::Reset;
    default: return -1;
  }
}

void TfrmPanel::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Alt combinations are left to the window.
  if (modifiers & Qt::AltModifier) return;
  // Shift flips the front's shift on any press made with it held, as well as on the Shift key
  // itself.
  if ((modifiers & Qt::ShiftModifier) || key == Qt::Key_Shift) front_->FlipShift();
  const int index = FaciaKeyOf(key, modifiers);
  if (index >= 0) front_->PaintKey(quint8(index), true);
}

void TfrmPanel::FormKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::AltModifier) return;
  const int index = FaciaKeyOf(key, modifiers);
  if (index < 0) return;
  front_->PaintKey(quint8(index), false);
  // Only the release reaches the front as a key press; its result can end the display with abort.
  ApplyModalResult(front_->ReleaseKey(quint8(index)));
}

bool TfrmPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  // Key preview: keys typed anywhere in this window, and only while it is the active modal.
  if (!w || w->window() != this || !isVisible() || QApplication::activeModalWidget() != this) return false;
  auto* k = static_cast<QKeyEvent*>(event);
  // Auto-repeats are swallowed when mapped but never passed on again, so holding a key presses it
  // once.
  if (k->isAutoRepeat()) return FaciaKeyOf(k->key(), k->modifiers()) >= 0;
  // The application's filter sees a key again at each parent it is passed on to.
  static const QEvent* last = nullptr;
  static quint64 lastTime = 0;
  static QEvent::Type lastType = QEvent::None;
  // The same event object with the same timestamp and type is the copy seen at a parent, so it
  // acts only once.
  if (event == last && k->timestamp() == lastTime && event->type() == lastType)
    return FaciaKeyOf(k->key(), k->modifiers()) >= 0;
  last = event;
  lastTime = k->timestamp();
  lastType = event->type();
  if (event->type() == QEvent::KeyPress)
    FormKeyDown(k->key(), k->modifiers());
  else
    FormKeyUp(k->key(), k->modifiers());
  // A mapped key is the panel's; the window's controls do not act on it as well.
  return FaciaKeyOf(k->key(), k->modifiers()) >= 0;
}

void TfrmPanel::ApplyModalResult(int result) {
  // Only abort acts; any other result leaves the display open.
  if (result == mrAbort) done(mrAbort);
}

// ---- Closing ------------------------------------------------------------------------

void TfrmPanel::AbortFromLink() {
  // Giving up on a silent panel ends the dialog on top first; it hands abort back here.
  if (Inspector->isVisible()) {
    // The inspector's exec then returns abort to InspectSelected, which ends this display.
    Inspector->done(mrAbort);
    return;
  }
  TfrmEvacuate* evac = frmEvacuate ? frmEvacuate : ownEvacuate_.get();
  if (evac && evac->isVisible()) {
    evac->done(mrAbort);
    return;
  }
  done(mrAbort);
}

bool TfrmPanel::LinkOpen() const {
  TComms* comms = Link();
  return !closing_ && isVisible() && session_.IsOpen() && comms && comms->Mgr->Enabled() && comms->Port->IsOpen();
}

int TfrmPanel::RunEvacuation() {
  // The evacuation question may have been answered after the display ended (the link
  // given up meanwhile): no countdown then, as the broadcast could never go out.
  if (!LinkOpen()) return mrNone;
  TfrmEvacuate* evac = Evacuate();
  // The countdown can ask at any moment whether the link is still open; the hook is removed once
  // it ends so it cannot call in later.
  evac->MayEvacuate = [this] { return LinkOpen(); };
  const int result = evac->exec();
  evac->MayEvacuate = nullptr;
  // An OK that ends after the link closed is returned as mrNone.
  return result == mrOk && !LinkOpen() ? mrNone : result;
}

void TfrmPanel::EndOwnedDialogs() {
  if (Inspector->isVisible()) Inspector->done(mrAbort);
  TfrmEvacuate* evac = frmEvacuate ? frmEvacuate : ownEvacuate_.get();
  if (evac && evac->isVisible()) evac->done(mrAbort);
  // A question still open over the display (the evacuation question) ends with its
  // cautious answer: nothing it would have started can reach the panel now.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = qobject_cast<QDialog*>(w);
    if (!d || d == this || !d->isVisible()) continue;
    for (QWidget* p = d->parentWidget(); p; p = p->parentWidget())
      if (p == this) {
        d->reject();
        break;
      }
  }
}

// The requested result is ignored. closing_ is set first so that InspectSelected does not resume
// the poll and LinkOpen turns false while the dialogs end. The filter goes before them so their
// last keys no longer reach the front.
void TfrmPanel::done(int) {
  closing_ = true;
  qApp->removeEventFilter(this);
  EndOwnedDialogs();
  // A command that did not go out before the end is dropped, never sent at the next opening.
  front_->ClearQueue();
  // The session closes before the exchange ends, and missed log records are reported last.
  session_.Close();
  if (Link()) Link()->EndExchange(this);
  if (const QString missed = logWatch_.Take(); !missed.isEmpty()) prompts_.Warn(missed);
  // The main window always receives OK.
  QDialog::done(mrOk);
}
