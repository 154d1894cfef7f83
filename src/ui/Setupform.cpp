/*
 * Builds the general options editor's widgets and moves texts between them and a configuration.
 * LoadPanel fills the panel labels and hands the texts to SetFields, which records in given_ what
 * it was given and in shown_ what the fields then hold; Fields compares against both to return the
 * engineer's texts. Characters the configuration file cannot keep are refused by a validator on
 * each line edit and by KeepStorableText on the memo, and both routes end in ShowRefusal. The
 * hidden active-loops spin box still records ActiveLoops and drives the Loop menu items.
 */
#include "Setupform.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <functional>
#include <QVBoxLayout>

#include "FileTextValidator.h"
#include "Globals.h"
#include "GridFrame.h"
#include "InputRefusal.h"
#include "EditorHost.h"
#include "NotesText.h"
#include "classTPanel.h"

namespace {

// The software ID is shown in green; the network address, manufacturer and loop count are shown in
// red.
const QColor kValueColour(0xFF, 0x00, 0x00);     // red
const QColor kSoftwareColour(0x00, 0x80, 0x00);  // green

// The configuration file keeps each general text on one "key=value" line and ends the
// value at the first ';' when it reads it back; the notes keep their lines apart with
// '~'. Such a character is not taken into the fields (nor one beyond single bytes), so
// what the engineer sees is what comes back.
const QString kGeneralRefused = QStringLiteral(";");
const QString kNotesRefused = QStringLiteral(";~");

// The buddy ties the caption to its field for keyboard focus.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  if (buddy) l->setBuddy(buddy);
  return l;
}

// A line edit capped at maxLength characters whose validator refuses kGeneralRefused against the
// configuration file, passing each refusal to refused together with the edit itself.
QLineEdit* TextField(QWidget* parent, const char* name, int maxLength,
                     const std::function<void(QWidget*, const QString&)>& refused) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength);
  e->setValidator(new TFileTextValidator(e, kGeneralRefused, kConfigurationFile,
                                         [e, refused](const QString& reason) { refused(e, reason); }));
  return e;
}

// A read-only value label in the given text colour; with NoTextInteraction its text cannot be
// selected.
QLabel* ValueLabel(QWidget* parent, const char* name, const QColor& colour) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  l->setTextInteractionFlags(Qt::NoTextInteraction);
  return l;
}

// One caption and its field per row, top-aligned in the group.
void AddCaptionRows(QGroupBox* group, std::initializer_list<std::pair<QLabel*, QWidget*>> rows) {
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (auto [label, field] : rows) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    ++row;
  }
  // The stretch on the row after the last one takes the spare height, which keeps the rows at the
  // top.
  grid->setRowStretch(row, 1);
}

}  // namespace

TfrmGenSetup::TfrmGenSetup(QWidget* parent) : QFrame(parent) {
  setObjectName("frmGenSetup1");
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);

  lblHeading = MakeEditorHeading(QStringLiteral("General Project Details"), this);

  gbxSite = new QGroupBox(QStringLiteral("Site Details"), this);
  gbxSite->setObjectName("gbxSite");
  // Every field's refusals go through ShowRefusal, so each one is both shown and signalled.
  const auto refused = [this](QWidget* field, const QString& reason) { ShowRefusal(field, reason); };
  edtProjNo = TextField(gbxSite, "edtProjNo", ProjNoLength, refused);
  edtName = TextField(gbxSite, "edtName", NameLength, refused);
  edtServiceNo = TextField(gbxSite, "edtServiceNo", ServiceNoLength, refused);
  edtLocation = TextField(gbxSite, "edtLocation", LocationLength, refused);
  lblProjNoCaption = Caption(gbxSite, "lblProjNoCaption", QStringLiteral("Project No."), edtProjNo);
  lblNameCaption = Caption(gbxSite, "lblNameCaption", QStringLiteral("Customer Name"), edtName);
  lblServiceNoCaption =
      Caption(gbxSite, "lblServiceNoCaption", QStringLiteral("Service Contact Number"), edtServiceNo);
  lblLocationCaption = Caption(gbxSite, "lblLocationCaption", QStringLiteral("Site Location"), edtLocation);
  AddCaptionRows(gbxSite, {{lblProjNoCaption, edtProjNo},
                          {lblNameCaption, edtName},
                          {lblServiceNoCaption, edtServiceNo},
                          {lblLocationCaption, edtLocation}});

  gbxPanel = new QGroupBox(QStringLiteral("Panel Details"), this);
  gbxPanel->setObjectName("gbxPanel");
  lblPanelID = ValueLabel(gbxPanel, "lblPanelID", kSoftwareColour);
  lblNetAddr = ValueLabel(gbxPanel, "lblNetAddr", kValueColour);
  lblProtocol = ValueLabel(gbxPanel, "lblProtocol", kValueColour);
  lblMaxLoops = ValueLabel(gbxPanel, "lblMaxLoops", kValueColour);
  editActiveLoops = new QSpinBox(gbxPanel);
  editActiveLoops->setObjectName("editActiveLoops");
  // A placeholder range until LoadPanel sets it to 1 up to the panel's loop count.
  editActiveLoops->setRange(1, 1);
  lblPanelIDCaption = Caption(gbxPanel, "lblPanelIDCaption", QStringLiteral("Panel Software ID"), lblPanelID);
  lblNetAddrCaption = Caption(gbxPanel, "lblNetAddrCaption", QStringLiteral("Network Address"), lblNetAddr);
  lblProtocolCaption =
      Caption(gbxPanel, "lblProtocolCaption", QStringLiteral("Device Manufacturer"), lblProtocol);
  lblMaxLoopsCaption =
      Caption(gbxPanel, "lblMaxLoopsCaption", QStringLiteral("Maximum Number of Loops"), lblMaxLoops);
  lblActiveLoopsCaption = Caption(gbxPanel, "lblActiveLoopsCaption",
                                  QStringLiteral("Number of Active Loops"), editActiveLoops);
  AddCaptionRows(gbxPanel, {{lblPanelIDCaption, lblPanelID},
                           {lblNetAddrCaption, lblNetAddr},
                           {lblProtocolCaption, lblProtocol},
                           {lblMaxLoopsCaption, lblMaxLoops},
                           {lblActiveLoopsCaption, editActiveLoops}});
  // The active-loop choice is kept but not offered.
  lblActiveLoopsCaption->hide();
  editActiveLoops->hide();
  // Connected after setRange, so the value's clamp from 0 to 1 during construction reaches no
  // slot.
  connect(editActiveLoops, &QSpinBox::valueChanged, this, &TfrmGenSetup::editActiveLoopsChange);

  gbxNotes = new QGroupBox(QStringLiteral("Notes"), this);
  gbxNotes->setObjectName("gbxNotes");
  memNotes = new QPlainTextEdit(gbxNotes);
  memNotes->setObjectName("memNotes");
  memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on, as in the other fields: a tab typed into the notes would be saved with them.
  memNotes->setTabChangesFocus(true);
  auto* notes = new QVBoxLayout(gbxNotes);
  notes->addWidget(memNotes);
  // A plain-text edit takes no validator, so the memo's refusals come through KeepStorableText
  // with the notes' refused characters.
  KeepStorableText(memNotes, kNotesRefused, kConfigurationFile,
                   [this](const QString& reason) { ShowRefusal(memNotes, reason); });

  auto* groups = new QHBoxLayout;
  groups->addWidget(gbxSite, 1);
  groups->addWidget(gbxPanel, 1);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(lblHeading);
  lay->addLayout(groups);
  // Only the notes take extra height; the two groups share the width equally.
  lay->addWidget(gbxNotes, 1);
}

void TfrmGenSetup::LoadPanel(const TLYPanel& panel) {
  const TLYPanel::TPanelSettings& s = panel.Settings;
  // Going through SetFields makes given_ and shown_ describe this configuration, which Fields
  // relies on.
  SetFields({s.ProjectNumber, s.ProjectName, s.ServicePhoneNo, s.SiteLocation, NotesToLines(s.Notes)});
  const int loops = panel.Loops.Count();
  lblMaxLoops->setText(QString::number(loops));
  editActiveLoops->setMaximum(loops);
  editActiveLoops->setMinimum(1);
  // Example: with 3 loops the range becomes 1 to 3 and the value 3; if that changes the value,
  // editActiveLoopsChange runs and enables the Loop menu items up to 3.
  editActiveLoops->setValue(loops);
  // A single-loop panel leaves nothing to choose.
  editActiveLoops->setReadOnly(loops == 1);
  // A software version number of 0 is shown as having no panel link.
  lblPanelID->setText(s.SoftwareVersion.Number != 0 ? ToQString(s.SoftwareVersion.AsString())
                                                    : QStringLiteral("no panel link"));
  lblNetAddr->setText(QString::number(s.NetworkAddress));
  lblProtocol->setText(ToQString(ProtocolName));
}

TGeneralOptionsFields TfrmGenSetup::Fields() const {
  // A file or a panel may hold a text longer than its field shows: a field the engineer
  // has left as it was shown gives back the text it was given, whole.
  auto text = [](const QLineEdit* edit, const QString& shown, const AnsiString& given) {
    // Example: a 60-character name is cut to 40 by the field's maximum length; if the engineer
    // leaves those 40 unchanged, the whole 60-character text comes back.
    return edit->text() == shown ? given : ToAnsi(edit->text());
  };
  TGeneralOptionsFields f{text(edtProjNo, shown_[0], given_.ProjectNumber),
                          text(edtName, shown_[1], given_.ProjectName),
                          text(edtServiceNo, shown_[2], given_.ServicePhoneNo),
                          text(edtLocation, shown_[3], given_.SiteLocation), NotesLines()};
  // The notes count as edited only when the memo's text differs from what SetFields put there.
  f.NotesEdited = memNotes->toPlainText() != shown_[4];
  return f;
}

void TfrmGenSetup::SetFields(const TGeneralOptionsFields& fields) {
  edtProjNo->setText(ToQString(fields.ProjectNumber));
  edtName->setText(ToQString(fields.ProjectName));
  edtServiceNo->setText(ToQString(fields.ServicePhoneNo));
  edtLocation->setText(ToQString(fields.SiteLocation));
  SetNotesLines(fields.NotesLines);
  // given_ keeps the texts before the fields' length limits cut them, and shown_ keeps the texts
  // the fields hold afterwards.
  given_ = fields;
  shown_ = {edtProjNo->text(), edtName->text(), edtServiceNo->text(), edtLocation->text(), memNotes->toPlainText()};
}

QList<AnsiString> TfrmGenSetup::NotesLines() const {
  QList<AnsiString> lines;
  const QTextDocument* doc = memNotes->document();
  // A document always has at least one block, so without this check an empty memo would give one
  // empty line.
  if (doc->isEmpty()) return lines;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) lines.append(ToAnsi(b.text()));
  return lines;
}

void TfrmGenSetup::SetNotesLines(const QList<AnsiString>& lines) {
  QStringList text;
  for (const AnsiString& line : lines) text.append(ToQString(line));
  // Joining with newlines makes each line one block, which NotesLines reads back as one line.
  memNotes->setPlainText(text.join(QLatin1Char('\n')));
}

void TfrmGenSetup::editActiveLoopsChange(int value) {
  ActiveLoops = value;
  // ActiveLoops is recorded even when there is no editor host.
  if (!EditorHost) return;
  // Loop 2 to Loop 5 of the Edit menu follow the active loops; the toolbar does not.
  for (int loop = 2; loop <= 5; ++loop) EditorHost->SetLoopMenuItemEnabled(loop, ActiveLoops >= loop);
}

// Shows the reason at the field and tells listeners through CharacterRefused.
void TfrmGenSetup::ShowRefusal(QWidget* field, const QString& reason) {
  ShowInputRefusal(field, reason);
  emit CharacterRefused(field, reason);
}

void TfrmGenSetup::contextMenuEvent(QContextMenuEvent* event) {
  // FrameContextPopup: the frame has no context menu of its own.
  event->accept();
}
