/*
 * Runs a modal, always-on-top dialog that inspects one device through a TInspectSession.
 * InspectDevice records the link, loop and address; each showing of the dialog starts the session
 * and each hiding stops it. The session reports back through two callbacks: one refreshes the
 * configuration labels, and one pushes each analogue value into the graph in yellow. The buttons
 * pause the session, toggle the graph's grid and reset the measurements.
 */
#include "Inspectform.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "Messages.h"
#include "ValueGraph.h"
#include "ui_Inspectform.h"

TfrmInspect::TfrmInspect(QWidget* parent) : QDialog(parent) {
  // The generated form is a local; only the widget pointers copied out of it are kept, and the
  // widgets themselves belong to the dialog.
  Ui::TfrmInspect ui;
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  PageControl = ui.PageControl;
  lblDescription = ui.lblDescription;
  lblType = ui.lblType;
  lblZone = ui.lblZone;
  lblEvent = ui.lblEvent;
  lblGroup = ui.lblGroup;
  lblPre = ui.lblPre;
  lblFire = ui.lblFire;
  lblLow = ui.lblLow;
  lblAV = ui.lblAV;
  lblHigh = ui.lblHigh;
  Graph = ui.Graph;
  butReset = ui.Button1;
  butShowHide = ui.butShowHide;
  butPause = ui.butPause;
  butClose = ui.butClose;

  // Close ends with OK, as Esc does through reject.
  connect(butClose, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(butPause, &QPushButton::clicked, this, [this] { butPauseClick(); });
  connect(butShowHide, &QPushButton::clicked, this, [this] { butShowHideClick(); });
  connect(butReset, &QPushButton::clicked, this, [this] { Button1Click(); });
  Session.OnChanged = [this] { ShowValues(); };
  Session.OnValue = [this](quint8 v) { Graph->AddValue(v, Qt::yellow); };
}

// Loop numbers of 6 and above name the peripheral loop. Loop 2, address 14 gives "Inspecting Loop
// 2 Address 14"; loop 6, address 3 gives "Inspecting Peripheral Address 3".
QString TfrmInspect::CaptionFor(quint8 loop, quint8 address) {
  return QStringLiteral("Inspecting ") +
         (loop >= 6 ? QStringLiteral("Peripheral") : QStringLiteral("Loop ") + QString::number(loop)) +
         QStringLiteral(" Address ") + QString::number(address);
}

// The arguments are only stored here; the session starts in showEvent, which exec triggers, so
// they must be set before exec.
int TfrmInspect::InspectDevice(TTovanCommsMgr* mgr, std::function<quint8()> netAddress,
                               const AnsiString& protocolName, quint8 loop, quint8 address) {
  mgr_ = mgr;
  netAddress_ = std::move(netAddress);
  Session.ProtocolName = protocolName;
  Session.Loop = loop;
  Session.Address = address;
  setResult(mrNone);
  return exec();
}

void TfrmInspect::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  setWindowTitle(CaptionFor(Session.Loop, Session.Address));
  PageControl->setCurrentIndex(0);
  butPause->setText(QStringLiteral("&Pause"));
  ClearGraph();
  Session.Start(mgr_, netAddress_, Session.ProtocolName, Session.Loop, Session.Address);
}

void TfrmInspect::hideEvent(QHideEvent* e) {
  // Closing ends the inspection's traffic: nothing it still receives acts.
  Session.Stop();
  QDialog::hideEvent(e);
}

void TfrmInspect::ShowValues() {
  lblDescription->setText(Session.Description);
  lblType->setText(Session.Type);
  lblZone->setText(Session.ZoneText);
  lblEvent->setText(Session.Event);
  lblGroup->setText(Session.Group);
  lblPre->setText(Session.Pre);
  lblFire->setText(Session.Fire);
  lblAV->setText(Session.AV);
  lblLow->setText(Session.Low);
  lblHigh->setText(Session.High);
}

void TfrmInspect::ClearGraph() {
  // Pushes Capacity() zero values in the background colour, scrolling every earlier reading out of
  // view.
  for (int i = 0; i < Graph->Capacity(); ++i) Graph->AddValue(0, Graph->Background);
}

void TfrmInspect::butPauseClick() {
  // The button's own caption holds the pause state: "&Pause" means running, so a click pauses and
  // relabels it "&Continue".
  const bool pausing = butPause->text() == QStringLiteral("&Pause");
  butPause->setText(pausing ? QStringLiteral("&Continue") : QStringLiteral("&Pause"));
  Session.SetPaused(pausing);
}

void TfrmInspect::butShowHideClick() {
  const bool hiding = butShowHide->text() == QStringLiteral("&Hide Grid");
  Graph->SetShowGrid(!hiding);
  butShowHide->setText(hiding ? QStringLiteral("&Show Grid") : QStringLiteral("&Hide Grid"));
}

void TfrmInspect::Button1Click() {
  Session.ResetMeasurements();
  ClearGraph();
}
