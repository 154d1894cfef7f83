#include "Connection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Messages.h"
#include "Table.h"
#include "TableModel.h"
#include "Tovancomms.h"

const char* const TfrmConnect::kNoValidNumber = "Unable to connect.\n\nThis site does not have a valid phone number.";
const char* const TfrmConnect::kNoValidAddress =
    "Unable to connect.\n\nThis site does not have a valid panel network address (1 to 99).";

TfrmConnect::TfrmConnect(TTable& contacts, QWidget* parent) : QDialog(parent), table_(contacts) {
  setObjectName(QStringLiteral("frmConnect"));
  setWindowTitle(QStringLiteral("Choose Connection"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);

  rbnDirect = new QRadioButton(QStringLiteral("Direct/Local"), this);
  rbnDirect->setObjectName(QStringLiteral("rbnDirect"));
  rbnRemote = new QRadioButton(QStringLiteral("Remote Connection"), this);
  rbnRemote->setObjectName(QStringLiteral("rbnRemote"));
  model_ = new TTableModel(this);
  model_->SetTable(&table_);
  model_->SetColumns({TTableColumn{QStringLiteral("SiteName"), QStringLiteral("Site Name"), {}, true},
                      TTableColumn{QStringLiteral("Connection"), QStringLiteral("Connection"), {}, true},
                      TTableColumn{QStringLiteral("NetAddress"), QStringLiteral("Net Address"), {}, true}});
  grdRemote = new QTableView(this);
  grdRemote->setObjectName(QStringLiteral("grdRemote"));
  grdRemote->setModel(model_);
  grdRemote->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdRemote->setSelectionMode(QAbstractItemView::SingleSelection);
  grdRemote->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdRemote->verticalHeader()->hide();
  const int charWidth = grdRemote->fontMetrics().averageCharWidth();
  grdRemote->setColumnWidth(0, 30 * charWidth);
  grdRemote->setColumnWidth(1, 20 * charWidth);
  grdRemote->setColumnWidth(2, 10 * charWidth);

  butConnect = new QPushButton(QStringLiteral("&Connect"), this);
  butConnect->setObjectName(QStringLiteral("butConnect"));
  butConnect->setDefault(true);
  butCancel = new QPushButton(QStringLiteral("C&ancel"), this);
  butCancel->setObjectName(QStringLiteral("butCancel"));

  auto* choices = new QHBoxLayout;
  choices->addWidget(rbnDirect);
  choices->addWidget(rbnRemote);
  choices->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(butConnect);
  buttons->addWidget(butCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(grdRemote);
  layout->addLayout(buttons);

  connect(rbnRemote, &QRadioButton::toggled, this, [this](bool on) {
    if (on) grdRemote->setFocus();
  });
  connect(grdRemote, &QTableView::pressed, this, [this](const QModelIndex&) {
    if (!table_.IsEmpty()) rbnRemote->setChecked(true);
  });
  // The selected row is the table's current record.
  connect(grdRemote->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid() && table_.Active()) table_.SetRecNo(current.row() + 1);
          });
  connect(butConnect, &QPushButton::clicked, this, &TfrmConnect::butConnectClick);
  connect(butCancel, &QPushButton::clicked, this, &TfrmConnect::butCancelClick);
}

void TfrmConnect::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  rbnDirect->setChecked(true);
  chosen_.reset();
  remote_ = false;
  if (table_.Active() && !table_.IsEmpty()) {
    const int row = table_.CurrentRow();
    SelectSite(row < 0 ? 0 : row);
  }
}

void TfrmConnect::SelectSite(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  grdRemote->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (table_.Active()) table_.SetRecNo(row + 1);
}

void TfrmConnect::butConnectClick() {
  const bool remote = rbnRemote->isChecked();
  std::optional<TSiteContact> contact;
  if (remote) {
    contact = CurrentSiteContact(table_);
    if (!contact || !HasValidNumber(contact->Connection)) {
      MessageDlg(QString::fromLatin1(kNoValidNumber), MsgType::Error, mbOK);
      return;
    }
    // Requests can only be addressed to 1 to 99, as the setup allows.
    if (!IsValidNetAddress(contact->NetAddress)) {
      MessageDlg(QString::fromLatin1(kNoValidAddress), MsgType::Error, mbOK);
      return;
    }
  }
  remote_ = remote;
  chosen_ = contact;
  if (Comms) Comms->RemoteConnection = remote;
  done(mrOk);
}

void TfrmConnect::butCancelClick() {
  if (Comms) Comms->ClosePort();
  done(mrCancel);
}
