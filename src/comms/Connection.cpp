/*
 * Lets the user choose a direct link or a remote site from the contact table. A table model shows
 * three of the table's columns in the grid, and moving the grid's current row moves the table's
 * current record with it. Each showing resets the choice to direct and selects the table's current
 * record. Connect checks the chosen site, stores the choice and sets Comms->RemoteConnection.
 * Cancel closes the port.
 */
#include "Connection.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "GridColumns.h"
#include "Messages.h"
#include "Table.h"
#include "TableModel.h"
#include "Tovancomms.h"
#include "ui_Connection.h"

const char* const TfrmConnect::kNoValidNumber = "Unable to connect.\n\nThis site does not have a valid phone number.";
const char* const TfrmConnect::kNoValidAddress =
    "Unable to connect.\n\nThis site does not have a valid panel network address (1 to 99).";

TfrmConnect::TfrmConnect(TTable& contacts, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmConnect>()), table_(contacts) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  rbnDirect = ui_->rbnDirect;
  rbnRemote = ui_->rbnRemote;
  grdRemote = ui_->grdRemote;
  butConnect = ui_->butConnect;
  butCancel = ui_->butCancel;

  model_ = new TTableModel(this);
  model_->SetTable(&table_);
  const QStringList headings = {QStringLiteral("Site Name"), QStringLiteral("Connection"), QStringLiteral("Net Address")};
  model_->SetColumns({TTableColumn{QStringLiteral("SiteName"), headings[0], {}, true},
                      TTableColumn{QStringLiteral("Connection"), headings[1], {}, true},
                      TTableColumn{QStringLiteral("NetAddress"), headings[2], {}, true}});
  grdRemote->setModel(model_);
  // Column widths in characters, in the same order as the columns above.
  const QList<int> chars = {30, 20, 10};
  SetColumnChars(grdRemote, chars);
  // The dialog holds the three columns side by side: every heading whole.
  grdRemote->setMinimumWidth(GridWidthForColumnChars(grdRemote, chars, headings));

  connect(rbnRemote, &QRadioButton::toggled, this, [this](bool on) {
    if (on) grdRemote->setFocus();
  });
  connect(grdRemote, &QTableView::pressed, this, [this](const QModelIndex&) {
    // Pressing a row switches to remote only when the table has a site to choose.
    if (!table_.IsEmpty()) rbnRemote->setChecked(true);
  });
  // The selected row is the table's current record.
  connect(grdRemote->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // Grid rows count from 0 and records from 1: row 0 is record 1.
            if (current.isValid() && table_.Active()) table_.SetRecNo(current.row() + 1);
          });
  connect(butConnect, &QPushButton::clicked, this, &TfrmConnect::butConnectClick);
  connect(butCancel, &QPushButton::clicked, this, &TfrmConnect::butCancelClick);
}

TfrmConnect::~TfrmConnect() = default;

void TfrmConnect::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Centres the dialog over its parent.
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  rbnDirect->setChecked(true);
  // The earlier choice is cleared, so Chosen stays empty until Connect succeeds.
  chosen_.reset();
  remote_ = false;
  if (table_.Active() && !table_.IsEmpty()) {
    const int row = table_.CurrentRow();
    // A negative current row selects the first site.
    SelectSite(row < 0 ? 0 : row);
  }
}

void TfrmConnect::SelectSite(int row) {
  // Rows outside the model are ignored.
  if (row < 0 || row >= model_->rowCount()) return;
  grdRemote->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (table_.Active()) table_.SetRecNo(row + 1);
}

void TfrmConnect::butConnectClick() {
  const bool remote = rbnRemote->isChecked();
  std::optional<TSiteContact> contact;
  if (remote) {
    // The site is read from the table's current record, which the grid selection keeps in step.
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
  // Comms is tested first, so this dialog works with no module installed.
  if (Comms) Comms->RemoteConnection = remote;
  done(mrOk);
}

void TfrmConnect::butCancelClick() {
  // Cancel closes the port whether or not a link was in use.
  if (Comms) Comms->ClosePort();
  done(mrCancel);
}
