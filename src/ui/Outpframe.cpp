/*
 * Runs the outputs grid: it labels the table model's columns, picks the control each cell opens
 * with, and sets cell colours and the address icon, all from the current panel. The cell texts,
 * the delegates and the role hook read a row through RowAt, which copies the table row into a
 * TOutputRow using field positions cached for each table. RowControl and CellRole then decide from
 * that row and CurrentPanel. SetupGrid needs the grid to already hold a TTableModel, and it can
 * run again: it rebinds the delegates and replaces the column-enter connection each time.
 */
#include "Outpframe.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTableView>

#include "Globals.h"
#include "OutputsDisplayTexts.h"
#include "SounderFrequency.h"
#include "TableModel.h"
#include "TableSchemas.h"
#include "classTPanel.h"
#include "ui_Outpframe.h"

namespace {

// Upper limits of the Pattern spin and of the two event spins; every one of these spins starts at
// 0.
constexpr int kMaxPattern = 150;
constexpr int kMaxEvent = 800;
// Placeholder rows get a grey background with white text, and undriven rows get red text.
const QColor kPlaceholderBackground(0x80, 0x80, 0x80);
const QColor kUndrivenText(0xFF, 0x00, 0x00);
// The rows run onboard, loop by loop, then the peripheral loop: the first and the last
// rows hold every kind of text the columns show, the widest output numbers included.
constexpr int kFitSampleRows = 32;

// The columns that cannot be entered come first; entering one moves to "Output Type".
const QStringList kFixedFields{OutputsFields::OutputNo, OutputsFields::Loop, OutputsFields::Address,
                               OutputsFields::SubAddr};

// Draws a 12x12 picture on a transparent ground: a red circle when led is true, otherwise the
// black shapes used for sounders.
QPixmap DrawPicture(bool led) {
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (led) {
    p.setBrush(Qt::red);
    p.setPen(Qt::darkRed);
    p.drawEllipse(2, 2, 8, 8);
  } else {
    p.setBrush(Qt::black);
    p.setPen(Qt::black);
    p.drawRect(1, 4, 3, 4);
    p.drawPolygon(QPolygon({QPoint(4, 4), QPoint(8, 1), QPoint(8, 11), QPoint(4, 8)}));
  }
  return pm;
}

// Gives entries "1" to last, each with its integer value; for last = 3 that is ("1",1), ("2",2),
// ("3",3). If last is below 1 the list is empty.
QList<QPair<QString, QVariant>> NumberChoices(int last) {
  QList<QPair<QString, QVariant>> choices;
  for (int i = 1; i <= last; ++i) choices << qMakePair(QString::number(i), QVariant(i));
  return choices;
}

// "No" comes first, so combo index 0 means false.
QList<QPair<QString, QVariant>> YesNo() { return {{"No", false}, {"Yes", true}}; }

}  // namespace

// An output with pattern 0 and both events 0 is never driven; CellRole paints its text red.
bool OutputRowIsUndriven(const TOutputRow& row) {
  return row.Pattern == 0 && row.PrimaryEvent == 0 && row.PulseEvent == 0;
}

// Example: with 4 onboard outputs, an onboard row at address 0 with SubAddr 5 is a placeholder,
// and SubAddr 4 is not.
bool OutputRowIsPlaceholder(const TOutputRow& row, int onboardOutputCount) {
  return row.Loop == OutputLocations::Onboard && row.Address == 0 && row.SubAddr > onboardOutputCount;
}

// Each delegate asks RowControl when its cell opens, passing its own field, so the choices and
// read-only state always match the row at that moment.
TfrmOutpEdit::TfrmOutpEdit(QWidget* parent) : TGridFrame(parent), ui_(std::make_unique<Ui::TfrmOutpEdit>()) {
  ui_->setupUi(this);
  AdoptGrid(ui_->grdOutputs, ui_->lblHeading);
  grdOutputs = ui_->grdOutputs;
  auto make = [this](const char* name, const QString& field) {
    auto* d = new TCellControlDelegate([this, field](const QModelIndex& i) { return RowControl(field, i.row()); }, this);
    d->setObjectName(name);
    return d;
  };
  wwcbSilence = make("wwcbSilence", OutputsFields::Silence);
  wwcbEvac = make("wwcbEvac", OutputsFields::Evac);
  wwcbPulse = make("wwcbPulse", OutputsFields::Pulse);
  wwsePattern = make("wwsePattern", OutputsFields::Pattern);
  wwseContEv = make("wwseContEv", OutputsFields::PrimaryEvent);
  wwsePulsEv = make("wwsePulsEv", OutputsFields::PulseEvent);
  wwDBVol = make("wwDBVol", OutputsFields::SounderVol);
  wwcbSFreq = make("wwcbSFreq", OutputsFields::SounderFreq);
  wwDBLevel = make("wwDBLevel", OutputsFields::Level);
  wwDBMode = make("wwDBMode", OutputsFields::Mode);
  imgSounder = DrawPicture(false);
  imgLED = DrawPicture(true);
}

TfrmOutpEdit::~TfrmOutpEdit() = default;

// This is null when the grid's model is not a TTableModel; RowAt then returns an empty row.
TTable* TfrmOutpEdit::Table() const {
  auto* source = qobject_cast<TTableModel*>(grdOutputs->model());
  return source ? source->Table() : nullptr;
}

// A missing table or a row out of range gives a default-constructed TOutputRow.
TOutputRow TfrmOutpEdit::RowAt(int row) const {
  TOutputRow r;
  TTable* t = Table();
  if (!t || row < 0 || row >= t->RecordCount()) return r;
  // Every cell drawn reads its row: the field positions are looked up once per table.
  if (fieldsOf_ != t) {
    // The order of these names must match the value(i) indexes below and the 14 slots of fields_.
    const char* const names[] = {"Output No.", "Loop",        "Address",      "SubAddr",    "Silence",
                                 "Evac",       "Pulse",       "Pattern",      "Primary Event", "Pulse Event",
                                 "Sounder Vol", "Sounder Freq", "Level",       "Mode"};
    // The cache is keyed on the table pointer, so a different table triggers a fresh lookup.
    for (size_t i = 0; i < fields_.size(); ++i) fields_[i] = t->FieldByName(names[i]).Index();
    fieldsOf_ = t;
  }
  auto value = [&](size_t i) { return t->ValueAt(row, fields_[i]); };
  r.OutputNo = value(0).toInt();
  r.Loop = value(1).toInt();
  r.Address = value(2).toInt();
  r.SubAddr = value(3).toInt();
  r.Silence = value(4).toBool();
  r.Evac = value(5).toBool();
  r.Pulse = value(6).toBool();
  r.Pattern = value(7).toInt();
  r.PrimaryEvent = value(8).toInt();
  r.PulseEvent = value(9).toInt();
  r.SounderVol = value(10).toInt();
  r.SounderFreq = value(11).toByteArray();
  r.Level = value(12).toInt();
  r.Mode = value(13).toInt();
  return r;
}

// With no panel, for a placeholder row, or for a field not handled here, the cell opens read-only
// with no choices.
TCellControl TfrmOutpEdit::RowControl(const QString& field, int rowIndex) const {
  TCellControl none;
  none.ReadOnly = true;
  if (!CurrentPanel) return none;
  const TOutputRow row = RowAt(rowIndex);
  const TLYPanel& panel = *CurrentPanel;
  // A placeholder row stands for an output this panel lacks: nothing of it is stored,
  // so it offers nothing to edit.
  if (OutputRowIsPlaceholder(row, panel.OnboardOutputs.Count())) return none;
  if (field == "Silence") {
    TCellControl c = TCellControl::ComboOf({{"Relay", false}, {"Sounder", true}});
    // Onboard outputs keep their kind; a loop device's output is offered as what the
    // device is, a sounder for a sensor or a sounder, else a relay.
    c.ReadOnly = row.Loop == OutputLocations::Onboard;
    // Preselect is set only for loop numbers within the panel's loops; onboard and other rows keep
    // the default.
    if (row.Loop >= 1 && row.Loop <= panel.Loops.Count())
      c.Preselect = OutputDeviceIsSounderCapable(panel, row.Loop, row.Address) ? 1 : 0;
    return c;
  }
  if (field == "Evac") return TCellControl::ComboOf(YesNo());
  if (field == "Pulse") {
    TCellControl c = TCellControl::ComboOf(YesNo());
    c.ReadOnly = !row.Silence;
    return c;
  }
  if (field == "Pattern") return TCellControl::SpinOf(0, kMaxPattern);
  if (field == "Primary Event" || field == "Pulse Event") return TCellControl::SpinOf(0, kMaxEvent);
  if (field == "Sounder Vol" || field == "Sounder Freq") {
    TCellControl c = field == "Sounder Vol" ? TCellControl::ComboOf(NumberChoices(10))
                                            : TCellControl::ComboOf(QStringList{"A", "B", "C", "D"});
    // A cell that shows "N/A" is not the device's: an edit there would change nothing
    // the engineer can see.
    c.ReadOnly = !OutputHasSounderSettings(panel, row.Loop, row.Address, row.SubAddr);
    return c;
  }
  if (field == "Level" || field == "Mode") {
    // Maltrex gives Level 1 to 3 and Mode 1 to 32; other protocols give Level 1 to 7 and Mode 1 to
    // 15.
    const bool protocol5 = panel.Loops.Protocol == LoopProtocols::Maltrex.Protocol;
    const int last = field == "Level" ? (protocol5 ? 3 : 7) : (protocol5 ? 32 : 15);
    TCellControl c = TCellControl::ComboOf(NumberChoices(last));
    c.ReadOnly = !OutputHasLevelAndMode(panel, row.Loop, row.Address);
    return c;
  }
  return none;
}

void TfrmOutpEdit::SetupGrid() {
  auto* source = qobject_cast<TTableModel*>(grdOutputs->model());
  if (!source) return;
  // The texts read the configuration shown now: a New or an Open replaces it while the
  // rows may still be drawn.
  using RowText = AnsiString (*)(const TOutputRow&, const TLYPanel&);
  // Each text rule is wrapped so it reads the row through RowAt and returns an empty string when
  // no panel is loaded.
  auto text = [this](RowText rule) {
    return [this, rule](int row, const QVariant&) {
      return CurrentPanel ? QString::fromLatin1(rule(RowAt(row), *CurrentPanel)) : QString();
    };
  };
  const RowText canPulse = [](const TOutputRow& r, const TLYPanel&) { return OutputCanPulseText(r); };
  QList<TTableColumn> columns;
  columns << GridColumn("Output No.", {}, true) << GridColumn("Loop", {}, true, text(OutputLocationText))
          << GridColumn("Address", {}, true) << GridColumn("SubAddr", {}, true) << GridColumn("Silence")
          << GridColumn("Evac") << GridColumn("Pulse", {}, false, text(canPulse)) << GridColumn("Pattern")
          << GridColumn("Primary Event") << GridColumn("Pulse Event")
          << GridColumn("Sounder Vol", {}, false, text(OutputSounderVolText))
          << GridColumn("Sounder Freq", {}, false, text(OutputSounderFreqText))
          << GridColumn("Level", {}, false, text(OutputLevelText))
          << GridColumn("Mode", {}, false, text(OutputModeText));
  source->SetColumns(columns);
  source->SetRoleHook([this](int row, int column, int role) { return CellRole(row, column, role); });

  // Every column's delegate is cleared first, so a column from an earlier layout keeps no stale
  // control; a field absent from this layout gets no delegate because ColumnOfField returns a
  // negative value for it.
  for (int c = 0; c < source->columnCount(); ++c) grdOutputs->setItemDelegateForColumn(c, nullptr);
  const QList<QPair<const char*, TCellControlDelegate*>> bound{
      {"Silence", wwcbSilence},       {"Evac", wwcbEvac},           {"Pulse", wwcbPulse},
      {"Pattern", wwsePattern},       {"Primary Event", wwseContEv}, {"Pulse Event", wwsePulsEv},
      {"Sounder Vol", wwDBVol},       {"Sounder Freq", wwcbSFreq},  {"Level", wwDBLevel},
      {"Mode", wwDBMode}};
  for (const auto& [field, delegate] : bound) {
    const int column = source->ColumnOfField(field);
    if (column >= 0) grdOutputs->setItemDelegateForColumn(column, delegate);
  }
  // The previous connection is dropped so repeated setups don't stack handlers; the selection
  // model may also be a new one.
  disconnect(colEnter_);
  colEnter_ = connect(grdOutputs->selectionModel(), &QItemSelectionModel::currentChanged, this,
                      [this](const QModelIndex& current) { grdOutputsColEnter(current); });
  // Column widths come from these captions and from a sample of the first and last rows.
  FitColumnsToCaptions(grdOutputs, {{"Output No.", 10}, {"Location", 10}, {"Address", 8},
                                    {"Sub Address", 10}, {"Output Type", 8}, {"Can Evacuate", 5},
                                    {"Can Pulse", 5}, {"Ringing Pattern", 10}, {"Continuous Event", 10},
                                    {"Pulse Event", 10}, {"Sounder Vol", 4}, {"Sounder Freq", 4}},
                       kFitSampleRows);
  show();
}

// Entering one of the fixed columns moves the current cell to the Silence column of the same row.
void TfrmOutpEdit::grdOutputsColEnter(const QModelIndex& current) {
  auto* source = qobject_cast<TTableModel*>(grdOutputs->model());
  if (!current.isValid() || !source) return;
  const int field = source->FieldOfColumn(current.column());
  // A column with no table field, such as a negative index, is left alone.
  if (field < 0 || !kFixedFields.contains(source->Table()->Fields(field).FieldName())) return;
  const int outputType = source->ColumnOfField("Silence");
  if (outputType >= 0) grdOutputs->setCurrentIndex(source->index(current.row(), outputType));
}

// Only background, foreground and decoration roles are answered, and the decoration only on the
// Address column. Any other case returns an empty variant, which keeps the view's default.
QVariant TfrmOutpEdit::CellRole(int rowIndex, int column, int role) const {
  if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::DecorationRole) return {};
  if (!CurrentPanel) return {};
  if (role == Qt::DecorationRole) {
    auto* source = qobject_cast<TTableModel*>(grdOutputs->model());
    if (!source || column != source->ColumnOfField("Address")) return {};
  }
  const TOutputRow row = RowAt(rowIndex);
  const TLYPanel& panel = *CurrentPanel;
  // The trailing return covers a picture value that none of the cases matches.
  if (role == Qt::DecorationRole) {
    switch (OutputAddressPicture(panel, row.Loop, row.Address, row.SubAddr)) {
      case TOutputPicture::Sounder: return imgSounder;
      case TOutputPicture::Led: return imgLED;
      case TOutputPicture::None: return {};
    }
    return {};
  }
  // Placeholders are checked before undriven rows, so a placeholder whose pattern and events are 0
  // gets white text, not red.
  if (OutputRowIsPlaceholder(row, panel.OnboardOutputs.Count()))
    return role == Qt::BackgroundRole ? QVariant(kPlaceholderBackground) : QVariant(QColor(Qt::white));
  if (role == Qt::ForegroundRole && OutputRowIsUndriven(row)) return kUndrivenText;
  return {};
}
