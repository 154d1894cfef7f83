// The main window's side of the editors: the Edit menu and toolbar commands that
// switch the editor, and what the model asks of the main window through IMainWindow.
#include <QAction>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <stdexcept>
#include <string>

#include "Application.h"
#include "DatabaseCopies.h"
#include "Editors.h"
#include "Evlogicframe.h"
#include "Globals.h"
#include "Loopframe.h"
#include "Main.h"
#include "Outpframe.h"
#include "Patternframe.h"
#include "ReportSetup.h"
#include "InputRefusal.h"
#include "Inputactions.h"
#include "Messages.h"
#include "Setupform.h"
#include "TableModel.h"
#include "Database.h"
#include "WorkingTableAccess.h"
#include "Zoneframe.h"

namespace {
TTableModel* MakeSource(QObject* owner, const char* name) {
  auto* source = new TTableModel(owner);
  source->setObjectName(name);
  // A value the table refuses is shown to the engineer by the editor, not by the model.
  source->SetErrorHandler([](const QString& text) { MessageDlg(text, MsgType::Error, mbOK); });
  return source;
}
}  // namespace

void TfrmMain::CreateEditorFrames() {
  tdsDevices = MakeSource(this, "tdsDevices");
  tdsZoneText = MakeSource(this, "tdsZoneText");
  tdsOutputs = MakeSource(this, "tdsOutputs");
  tdsRPSettings = MakeSource(this, "tdsRPSettings");
  tdsEventLogic = MakeSource(this, "tdsEventLogic");
  frmGenSetup1 = new TfrmGenSetup;
  frmLoopEdit1 = new TfrmLoopEdit;
  frmZoneEdit1 = new TfrmZoneEdit;
  frmOutpEdit1 = new TfrmOutpEdit;
  frmPatEdit1 = new TfrmPatEdit;
  frmEvLogEdit1 = new TfrmEvLogEdit;
  frmInputAction = new TfrmInputAction(this);
  for (QWidget* frame : EditorFrames()) AddEditorFrame(frame);
  // Every refusal of what was typed into the editors is counted: a save across which
  // one came did not keep what was typed, and stops.
  connect(&TInputRefusals::Instance(), &TInputRefusals::Refused, this, [this](QWidget* field) {
    if (field && field->window() == this) ++refusedEdits_;
  });
  for (TTableModel* source : {tdsDevices, tdsZoneText, tdsOutputs, tdsRPSettings, tdsEventLogic})
    connect(source, &TTableModel::EditRefused, this, [this] { ++refusedEdits_; });
}

void TfrmMain::WarmEditorFrames() {
  if (editorsWarmed_) return;
  editorsWarmed_ = true;
  // The first showing of a frame polishes its controls in the style, lays them out at
  // the client area's size and rasterises the glyphs of its fonts; painting each
  // hidden frame once into a pixmap does all of it, when the event loop is next idle.
  QTimer::singleShot(0, this, [this] {
    // The loop grid takes its columns, widths and signals when first bound to its data
    // source; bound now, a switch finds it bound.
    if (!frmLoopEdit1->isVisible() && frmLoopEdit1->Grid()->model() != tdsDevices) {
      tdsDevices->SetTable(&LoopDevicesTable());
      frmLoopEdit1->BindGrid(tdsDevices);
    }
    for (QWidget* frame : EditorFrames()) {
      if (frame->isVisible()) continue;
      frame->resize(ClientArea->size());
      (void)frame->grab();
    }
    WarmGridGlyphs();
  });
}

void TfrmMain::WarmGridGlyphs() {
  // The grids were painted empty above. Their cells, regular and bold on a device's
  // row, place each glyph at a fraction of a pixel, and every fraction is a glyph image
  // of its own: drawn once at each quarter pixel now, the first fill of a grid finds
  // them made.
  const QTableView* grid = frmLoopEdit1->Grid();
  QString printable;
  for (char c = ' '; c <= '~'; ++c) printable += QLatin1Char(c);
  QPixmap glyphs(grid->fontMetrics().horizontalAdvance(printable) * 2 + 8, 4 * grid->fontMetrics().height() + 8);
  QPainter painter(&glyphs);
  QFont font = grid->font();
  for (bool bold : {false, true}) {
    font.setBold(bold);
    painter.setFont(font);
    for (int quarter = 0; quarter < 4; ++quarter)
      painter.drawText(QPointF(quarter / 4.0, (quarter + 1) * painter.fontMetrics().height()), printable);
  }
}

QList<QWidget*> TfrmMain::EditorFrames() const {
  return {frmGenSetup1, frmLoopEdit1, frmZoneEdit1, frmOutpEdit1, frmPatEdit1, frmEvLogEdit1};
}

TTableModel& TfrmMain::DataSource(uint8_t editor) {
  switch (editor) {
    case EditorNumbers::LoopDevices: return *tdsDevices;
    case EditorNumbers::ZoneText: return *tdsZoneText;
    case EditorNumbers::Outputs: return *tdsOutputs;
    case EditorNumbers::ZonalSettings: return *tdsRPSettings;
    case EditorNumbers::EventLogic: return *tdsEventLogic;
    default: throw std::out_of_range("no data source for editor " + std::to_string(editor));
  }
}

void TfrmMain::SetLoopMenuItemEnabled(int loop, bool enabled) {
  if (loop >= 1 && loop <= int(LoopItems.size())) LoopItems[size_t(loop - 1)]->setEnabled(enabled);
}

// The editor commands commit the editor being left. A commit that cannot be made (the
// editor's rows could not be written to its table) is told, and the editor stays.
namespace {
void SwitchEditor(const std::function<void()>& show) {
  TApplication::RunGuarded([&] {
    show();
    return true;
  });
}
}  // namespace

void TfrmMain::ShowLoopEditorClick(int loop) {
  SwitchEditor([loop] { ::ShowLoopEditor(static_cast<uint8_t>(loop), true); });
}
void TfrmMain::ZoneText1Click() { SwitchEditor([] { ::ShowZoneTextEditor(true); }); }
void TfrmMain::Outputs1Click() { SwitchEditor([] { ::ShowOutputsEditor(true); }); }
void TfrmMain::RingingPatterns1Click() { SwitchEditor([] { ::ShowPatternEditor(true); }); }
void TfrmMain::EventLogic1Click() { SwitchEditor([] { ::ShowEventLogicEditor(true); }); }
void TfrmMain::GeneralOptions1Click() { SwitchEditor([] { ::ShowGeneralEditor(true); }); }

void TfrmMain::ShowGeneralEditor(bool commit) {
  ::ShowGeneralEditor(commit);
  RefreshPreview();
}

std::optional<TGeneralOptionsFields> TfrmMain::GeneralOptionsFields() const {
  return frmGenSetup1->Fields();
}

void TfrmMain::SetGeneralOptionsFields(const TGeneralOptionsFields& fields) {
  frmGenSetup1->SetFields(fields);
}

void TfrmMain::CommitCellEdit(uint8_t editor) { ::CommitShownCellEdit(editor); }

void TfrmMain::StoreOpenEditor() {
  savedLoopRowAddress_ = 0;
  if (tables_ && tables_->tblDevices.Active() && !tables_->tblDevices.IsEmpty())
    savedLoopRowAddress_ = tables_->tblDevices.FieldByName(LoopDevicesFields::Address).AsInteger();
  CommitShownEditor();
}

// The commit leaves "Loop Devices" on its first row; the grid goes back to the row
// it showed, counted from the first row by the remembered address.
void TfrmMain::RestoreEditorRow() {
  if (!tables_ || !tables_->tblDevices.Active() || tables_->tblDevices.IsEmpty()) return;
  TTable& devices = tables_->tblDevices;
  devices.First();
  for (int i = 1; i < savedLoopRowAddress_ && !devices.Eof(); ++i) devices.Next();
  if (devices.Eof()) devices.Last();
}
