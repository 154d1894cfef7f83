#pragma once
// "Choose Connection": a direct (local) link, or a remote one to a site of the
// contact list. The chosen site is handed back as a value.
#include <QDialog>
#include <memory>
#include <optional>

#include "SiteContact.h"

class QPushButton;
class QRadioButton;
class QTableView;
class TTable;
class TTableModel;
namespace Ui {
class TfrmConnect;
}

class TfrmConnect : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmConnect(TTable& contacts, QWidget* parent = nullptr);
  ~TfrmConnect() override;

  static const char* const kNoValidNumber;
  static const char* const kNoValidAddress;

  QRadioButton* rbnDirect;
  QRadioButton* rbnRemote;
  QTableView* grdRemote;
  QPushButton* butConnect;
  QPushButton* butCancel;

  // After the OK result: whether a remote connection was chosen, and its site.
  bool RemoteChosen() const { return remote_; }
  const std::optional<TSiteContact>& Chosen() const { return chosen_; }

  // Makes the grid's row (0-based) the table's current record and selects it.
  void SelectSite(int row);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void butConnectClick();
  void butCancelClick();

  std::unique_ptr<Ui::TfrmConnect> ui_;
  TTable& table_;
  TTableModel* model_;
  bool remote_ = false;
  std::optional<TSiteContact> chosen_;
};
