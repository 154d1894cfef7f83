#pragma once
// Device inspection: one device of a connected panel shown live, its configuration as
// the panel holds it and its analogue value in a scrolling graph. The live display
// owns one and opens it modally for the device chosen in its tree.
#include <QDialog>

#include "InspectSession.h"
#include "Messages.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TValueGraph;

class TfrmInspect : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmInspect(QWidget* parent = nullptr);

  // Shows the dialog modally for one device; OK after Close, abort (3) when the link
  // gave up meanwhile.
  int InspectDevice(TTovanCommsMgr* mgr, std::function<quint8()> netAddress, const AnsiString& protocolName,
                    quint8 loop, quint8 address);
  static QString CaptionFor(quint8 loop, quint8 address);
  void ClearGraph();

  TInspectSession Session;
  QTabWidget* PageControl;
  QLabel *lblDescription, *lblType, *lblZone, *lblEvent, *lblGroup, *lblPre, *lblFire, *lblLow, *lblAV, *lblHigh;
  TValueGraph* Graph;
  QPushButton *butReset, *butPause, *butShowHide, *butClose;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void reject() override { done(mrOk); }  // Esc is Close

 private:
  void ShowValues();
  void butPauseClick();
  void butShowHideClick();
  void Button1Click();

  TTovanCommsMgr* mgr_ = nullptr;
  std::function<quint8()> netAddress_;
};
