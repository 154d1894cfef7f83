#pragma once
// The "Text Retrieval Wizard": reads the zone texts and device descriptions of a panel
// of any software family from 400 on into a configuration. Pages: welcome, questions,
// panel detection, retrieval, error, completion; Back, Next (Finish on the last page)
// and Cancel. The port is opened only when the questions page is left, and closed again
// on going back to the first two pages and when the wizard closes.
#include <QDialog>
#include <QMap>
#include <array>
#include <memory>

#include "TextCaptureSession.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TLYPanel;
class TRedrawHold;
class TTovanPacket;
namespace Ui {
class TfrmTextCapture;
}

// Shows the wizard for `panel` modally and returns its result: mrCancel after Finish,
// Cancel or closing the window, mrAbort when the engineer gave up on a silent panel.
int RetrievePanelText(TLYPanel& panel, QWidget* parent = nullptr);

class TfrmTextCapture : public QDialog {
  Q_OBJECT
 public:
  enum Page { wzdWelcome, wzdChooseTask, wzdPanelDetect, wzdTransfer, wzdAbortWithError, wzdComplete };
  static const char* const kInvalidTitle;
  static const char* const kInvalidText;
  static const char* const kPortTitle;

  explicit TfrmTextCapture(TLYPanel& panel, QWidget* parent = nullptr);
  ~TfrmTextCapture() override;

  QStackedWidget* wzdAssistant;
  QPushButton* butBack;
  QPushButton* butNext;
  QPushButton* butCancel;
  QComboBox* cboSoftVersion;
  QComboBox* cboLoops;
  QLabel* lblQ3;
  QComboBox* cboProtocol;
  QLabel* lblSearching;
  QProgressBar* ProgressBar;
  QLabel* lblStatus;
  QLabel* lblError;
  QLabel* lblErrorText;
  QWidget* Focuser;

  int CurrentPage() const;
  const TTextCaptureSession& Session() const { return session_; }
  TTovanPacket* Packet(TTextRequest request) const { return packets_.value(request); }

  void done(int result) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormShow();
  void cboSoftVersionChange();
  void cboLoopsChange();
  void cboProtocolChange();
  // The assistant's page change: the checks before it, then the page's actions.
  void GoToPage(int page);
  void NextClick();
  void BackClick();
  bool OpenLink();
  void CloseLink();
  void SendDetect();
  void SetProgressMax();
  void StartRetrieval();
  // The status line names the item asked for.
  void ShowStatus(const QString& status);
  void ShowError(const QString& title, const QString& text);
  // The invalid-response page; `unread` names the item whose reply could not be read.
  void ShowInvalidResponse(const QString& unread = QString());
  void ShowComplete();
  void Send(TTextRequest request);
  void PacketRxReply(TTextRequest request, const AnsiString& data);
  TTovanPacket* MakePacket(TTextRequest request, const char* name, const char* description);

  std::unique_ptr<Ui::TfrmTextCapture> ui_;
  TLYPanel& panel_;
  TTextCaptureSession session_;
  // Back, Next and Cancel per page.
  static constexpr std::array<std::array<bool, 3>, 6> PageButtons{{{false, true, true},
                                                                   {true, true, true},
                                                                   {true, false, true},
                                                                   {false, false, true},
                                                                   {true, false, true},
                                                                   {false, true, false}}};
  QMap<TTextRequest, TTovanPacket*> packets_;
  bool linkOpen_ = false;
  TRedrawHold* redraw_;  // the bar and the status line while texts arrive
  QString status_;       // the status line's text, shown when a hold ends
};
