/*
 * Edits the zone names in a grid. SetupGrid gives the table model four columns and puts the
 * 20-character text delegate on both name columns. Zone-number cells are coloured through the
 * model's role hook. When the current cell lands on a zone-number column it moves to the name
 * beside it, and the hook highlights the number cell left of the current name. The clear button
 * empties every name of the current panel after a confirmation, then refills the table.
 */
#include "Zoneframe.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "DatabaseCopies.h"
#include "Globals.h"
#include "Messages.h"
#include "TableModel.h"
#include "classTPanel.h"
#include "ui_Zoneframe.h"

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

// The zone-number columns; each is followed by the name column of its zone.
bool IsZoneColumn(int column) { return column == 0 || column == 2; }

}  // namespace

TfrmZoneEdit::TfrmZoneEdit(QWidget* parent) : TGridFrame(parent), ui_(std::make_unique<Ui::TfrmZoneEdit>()) {
  ui_->setupUi(this);
  AdoptGrid(ui_->grdZone, ui_->lblHeading);
  grdZone = ui_->grdZone;
  grdZone->verticalHeader()->hide();
  btnClearText = ui_->btnClearText;
  // A zone name is at most 20 characters, as the file and the panel hold it.
  wwedDescription = new TCellControlDelegate([](const QModelIndex&) { return TCellControl::TextOf(20); }, this);
  connect(btnClearText, &QPushButton::clicked, this, &TfrmZoneEdit::btnClearTextClick);
}

TfrmZoneEdit::~TfrmZoneEdit() = default;

void TfrmZoneEdit::SetupGrid() {
  auto* source = qobject_cast<TTableModel*>(grdZone->model());
  if (!source) return;
  source->SetColumns({GridColumn("Zone", {}, true), GridColumn("Description"),
                      GridColumn("Zone ", {}, true), GridColumn("Description ")});
  source->SetRoleHook([this](int row, int column, int role) { return CellRole(row, column, role); });
  for (const char* field : {"Description", "Description "})
    grdZone->setItemDelegateForColumn(source->ColumnOfField(field), wwedDescription);
  // SetupGrid runs again for each freshly filled table, so the old connection is dropped first;
  // otherwise the column-enter handler would run once more per call.
  disconnect(colEnter_);
  colEnter_ = connect(grdZone->selectionModel(), &QItemSelectionModel::currentChanged, this,
                      [this](const QModelIndex& current) { grdZoneColEnter(current); });
  FitColumnsToCaptions(grdZone, {{"Zone", 10}, {"Description", 30}, {"Zone ", 10}, {"Description ", 30}});
  // The grid keeps the width of its columns and stands centred in the frame.
  int width = 2 * grdZone->frameWidth() + grdZone->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < source->columnCount(); ++c) width += grdZone->columnWidth(c);
  grdZone->setFixedWidth(width);
  show();
}

void TfrmZoneEdit::grdZoneColEnter(const QModelIndex& current) {
  if (!current.isValid()) return;
  if (IsZoneColumn(current.column()))
    grdZone->setCurrentIndex(current.sibling(current.row(), current.column() + 1));
  // CellRole depends on the current index, so the viewport is repainted to move the highlight from
  // the old zone cell to the new one.
  grdZone->viewport()->update();
}

QVariant TfrmZoneEdit::CellRole(int row, int column, int role) const {
  // Only zone-number cells are coloured, and only background and text colour; an empty QVariant
  // leaves every other cell and role to the model's defaults.
  if (!IsZoneColumn(column) || (role != Qt::BackgroundRole && role != Qt::ForegroundRole)) return {};
  const QModelIndex current = grdZone->currentIndex();
  // The zone beside the name being edited stands out.
  if (current.isValid() && current.row() == row && current.column() == column + 1)
    return role == Qt::BackgroundRole ? QVariant(kNavy) : QVariant(QColor(Qt::white));
  // A zone cell that is not beside the current name looks like a button: button-coloured
  // background, default text colour.
  return role == Qt::BackgroundRole ? QVariant(palette().color(QPalette::Button)) : QVariant();
}

void TfrmZoneEdit::btnClearTextClick() {
  if (MessageDlg("Are you sure you want to delete all the zone names?", MsgType::Confirmation, mbYesNo) != mrYes)
    return;
  CurrentPanel->Zones.ClearAll();
  // ClearAll changes only the panel's data, so the table is refilled to show the empty names.
  FillZoneTextTable();
}
