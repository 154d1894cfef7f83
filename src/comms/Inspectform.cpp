#include "Inspectform.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Messages.h"
#include "ValueGraph.h"

namespace {
QLabel* Value(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);  // panel texts are never markup
  return l;
}
QLabel* Caption(const QString& text, QLabel* buddy, QWidget* parent, const QString& colour = {}) {
  auto* l = new QLabel(text, parent);
  l->setBuddy(buddy);
  if (!colour.isEmpty()) l->setStyleSheet("color: " + colour);
  return l;
}
}  // namespace

TfrmInspect::TfrmInspect(QWidget* parent) : QDialog(parent) {
  setObjectName("frmInspect");
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  resize(398, 351);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");

  auto* details = new QWidget;
  details->setObjectName("tabDetails");
  auto* form = new QFormLayout(details);
  lblDescription = Value("lblDescription", details);
  lblType = Value("lblType", details);
  lblZone = Value("lblZone", details);
  lblEvent = Value("lblEvent", details);
  lblGroup = Value("lblGroup", details);
  form->addRow(Caption("Description", lblDescription, details), lblDescription);
  form->addRow(Caption("Type", lblType, details), lblType);
  form->addRow(Caption("Zone", lblZone, details), lblZone);
  form->addRow(Caption("Event No", lblEvent, details), lblEvent);
  form->addRow(Caption("Group", lblGroup, details), lblGroup);
  PageControl->addTab(details, QStringLiteral("Device Details"));

  auto* measurements = new QWidget;
  measurements->setObjectName("tabMeasurements");
  auto* grid = new QGridLayout(measurements);
  lblPre = Value("lblPre", measurements);
  lblFire = Value("lblFire", measurements);
  lblLow = Value("lblLow", measurements);
  lblAV = Value("lblAV", measurements);
  lblHigh = Value("lblHigh", measurements);
  grid->addWidget(Caption("Pre Alarm", lblPre, measurements, "olive"), 0, 0);
  grid->addWidget(lblPre, 0, 1);
  grid->addWidget(Caption("Fire Alarm", lblFire, measurements, "red"), 0, 2);
  grid->addWidget(lblFire, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Analogue Value"), measurements), 1, 0, 1, 4, Qt::AlignHCenter);
  grid->addWidget(Caption("Low", lblLow, measurements), 2, 0);
  grid->addWidget(lblLow, 2, 1);
  grid->addWidget(lblAV, 2, 2, Qt::AlignHCenter);
  grid->addWidget(Caption("High", lblHigh, measurements), 2, 3);
  grid->addWidget(lblHigh, 2, 4);
  Graph = new TValueGraph(measurements);
  Graph->setObjectName("Graph");
  Graph->setFixedSize(337, 82);
  grid->addWidget(new QLabel(QStringLiteral("120"), measurements), 3, 0, Qt::AlignTop | Qt::AlignRight);
  grid->addWidget(new QLabel(QStringLiteral("0"), measurements), 3, 0, Qt::AlignBottom | Qt::AlignRight);
  grid->addWidget(Graph, 3, 1, 1, 4);
  butReset = new QPushButton(QStringLiteral("&Reset Measurments"), measurements);
  butReset->setObjectName("Button1");
  butShowHide = new QPushButton(QStringLiteral("&Hide Grid"), measurements);
  butShowHide->setObjectName("butShowHide");
  butPause = new QPushButton(QStringLiteral("&Pause"), measurements);
  butPause->setObjectName("butPause");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {butReset, butShowHide, butPause}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 4, 0, 1, 5);
  PageControl->addTab(measurements, QStringLiteral("Measurements"));

  butClose = new QPushButton(QStringLiteral("&Close"), this);
  butClose->setObjectName("butClose");
  butClose->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(butClose);
  layout->addLayout(row);

  connect(butClose, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(butPause, &QPushButton::clicked, this, [this] { butPauseClick(); });
  connect(butShowHide, &QPushButton::clicked, this, [this] { butShowHideClick(); });
  connect(butReset, &QPushButton::clicked, this, [this] { Button1Click(); });
  Session.OnChanged = [this] { ShowValues(); };
  Session.OnValue = [this](quint8 v) { Graph->AddValue(v, Qt::yellow); };
}

QString TfrmInspect::CaptionFor(quint8 loop, quint8 address) {
  return QStringLiteral("Inspecting ") +
         (loop >= 6 ? QStringLiteral("Peripheral") : QStringLiteral("Loop ") + QString::number(loop)) +
         QStringLiteral(" Address ") + QString::number(address);
}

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
  for (int i = 0; i < Graph->Capacity(); ++i) Graph->AddValue(0, Graph->Background);
}

void TfrmInspect::butPauseClick() {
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
