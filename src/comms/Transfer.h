#pragma once
// The configuration transfer dialog: sends the configuration CurrentPanel into the
// panel (Upload) or reads the panel's configuration into it (Download). The dialog is
// thin: a TTransferSession holds the state and the records; the dialog owns the packet
// components, shows the panel's information and the progress, and closes the port on
// every way out.
#include <QDialog>
#include <QMap>
#include <functional>
#include <memory>

#include "Logger.h"
#include "TransferSession.h"
#include "classTPanel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TRedrawHold;
class TTovanPacket;

class TfrmTransfer : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmTransfer(QWidget* parent = nullptr);
  ~TfrmTransfer() override;

  // Sends CurrentPanel, made consistent (Normalise) once the engineer has agreed and
  // the changes named at the end; true when the panel reported a mismatch.
  bool Upload();
  // Reads the panel into CurrentPanel, what was read made consistent (Normalise) with
  // the changes named at the end; the modal result (OK). The model changes only when the
  // whole configuration has arrived.
  int Download();

  // The session of the current (or last) transfer; null before the first.
  TTransferSession* Session() const { return session_.get(); }

  // Besides the session: the no-devices prompt (default: frmNoDevices, modal) and the
  // model's lookups a receive needs (default: the device catalogue and the list of
  // used patterns), copied into each session.
  std::function<bool()> AskNoDevices;
  std::function<int(quint32 dbref)> DeviceInputCount;
  std::function<std::optional<TInputPoint>(quint32 dbref)> NewInputPoint;
  std::function<quint32(quint32 dbref, quint8 reportedBase)> CataloguedType;
  std::function<bool(quint32 dbref)> IsCatalogued;
  std::function<void()> ClearUsedPatterns;
  std::function<void(int pattern)> AddUsedPattern;

  QGroupBox* grpInformation;
  QLabel* lblInformation;
  QLabel* lblCentre;
  QLabel* lblNameTitle;
  QLabel* lblName;
  QLabel* lblServiceTitle;
  QLabel* lblService;
  QLabel* lblSoftVersionTitle;
  QLabel* lblSoftVersion;
  QLabel* lblProtocolTitle;
  QLabel* lblProtocol;
  QLabel* lblLoopsInUseTitle;
  QLabel* lblLoopsInUse;
  QLabel* lblMaxZonesTitle;
  QLabel* lblMaxZones;
  QCheckBox* cbxText;
  QLabel* lblPressname;
  QProgressBar* ProgressBar;
  QLabel* lblProgress;
  QPushButton* butTransfer;
  QPushButton* butAbort;
  QPushButton* butClose;

  TTovanPacket* GetInfoPacket;
  TTovanPacket* GetNameServicePacket;
  TTovanPacket* SetLCDPacket;
  TTovanPacket* SetNameServicePacket;
  TTovanPacket* SetAddressPacket;
  TTovanPacket* SetOutputPacket;
  TTovanPacket* SetPatternPacket;
  TTovanPacket* SetZonePacket;
  TTovanPacket* SetLogicPacket;
  TTovanPacket* GetLastOutputDriverPacket;
  TTovanPacket* GetOutputPacket;
  TTovanPacket* GetAddressPacket;
  TTovanPacket* GetPatternPacket;
  TTovanPacket* GetZonePacket;
  TTovanPacket* GetLogicPacket;

  // The whole dialog closes only while the link manager is disabled.
  void done(int result) override;
  bool FormCloseQuery();
  void reject() override;  // Escape: Abort while Abort is available

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  int Run(quint8 direction);
  void FormShow();
  void ResetForm();
  void ShowPanelInfo();
  void ShowPanelLabels();
  void GetInfoPacketRxReply(const AnsiString& data);
  void GetNameServicePacketRxReply(const AnsiString& data);
  void PacketBeforeTx(TTransferRequest request);
  void PacketRxReply(TTransferRequest request, const AnsiString& data);
  void butTransferClick();
  void butAbortClick();
  void butCloseClick();
  void ShowPhase(const AnsiString& text);
  void Carry(const TTransferStep& step);
  void Finish();
  void Send(TTransferRequest request);
  void ShowProgress();
  // Runs a handler; an error it throws stops the transfer with a message and leaves
  // Close to end the dialog.
  template <class F> void Guarded(F&& handler);
  void Fail(const QString& what);

  TTovanPacket* MakePacket(TTransferRequest request, const char* name, const char* description);

  // A receive reads into a copy of the model and puts it into the model once the whole
  // configuration has arrived; an aborted or failed receive leaves the model as it was.
  std::unique_ptr<TLYPanel> received_;
  bool committed_ = false;
  void CommitReceived();
  std::unique_ptr<TTransferSession> session_;
  TMessagePrompts prompts_;
  TMissedLogWatch logWatch_{nullptr};  // the records of this transfer that were not written
  void TellMissedLog();
  QMap<TTransferRequest, TTovanPacket*> packets_;
  TRedrawHold* redraw_;  // the bar while replies arrive
  bool receiveClosed_ = false;
  // From the start of the phases to the end: a lost connection cut the transfer short.
  bool transferring_ = false;
  // What a lost connection or giving up on the panel left undone (empty outside the
  // phases of a transfer).
  QString CutShortNote(bool connectionLost) const;
};

extern TfrmTransfer* frmTransfer;

// The message shown when a transfer stops on an unexpected error.
inline constexpr const char* TransferStoppedText = "The transfer has stopped:\n\n";
