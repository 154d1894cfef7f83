#pragma once
// The general options editor: the site details as edit fields, the panel details as
// read-only labels and the free notes as a memo. It edits working copies: its texts
// reach the model only when the editor is committed (StoreGeneralSettings).
#include <QFrame>
#include <QString>
#include <array>

#include "MainWindowLink.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TLYPanel;

class TfrmGenSetup : public QFrame {
  Q_OBJECT
 public:
  explicit TfrmGenSetup(QWidget* parent = nullptr);

  // The longest text each site-details field takes.
  static constexpr int ProjNoLength = 20;
  static constexpr int NameLength = 40;
  static constexpr int ServiceNoLength = 40;
  static constexpr int LocationLength = 80;

  // Fills the fields, the notes and the panel details from a configuration (the
  // show steps of the general options editor).
  void LoadPanel(const TLYPanel& panel);
  // The site details and notes lines as the engineer left them.
  TGeneralOptionsFields Fields() const;
  void SetFields(const TGeneralOptionsFields& fields);
  // The memo's lines; an empty memo has none.
  QList<AnsiString> NotesLines() const;
  void SetNotesLines(const QList<AnsiString>& lines);

  QLabel* lblHeading;
  QGroupBox* gbxSite;
  QLabel* lblProjNoCaption;
  QLineEdit* edtProjNo;
  QLabel* lblNameCaption;
  QLineEdit* edtName;
  QLabel* lblServiceNoCaption;
  QLineEdit* edtServiceNo;
  QLabel* lblLocationCaption;
  QLineEdit* edtLocation;
  QGroupBox* gbxPanel;
  QLabel* lblPanelIDCaption;
  QLabel* lblPanelID;
  QLabel* lblNetAddrCaption;
  QLabel* lblNetAddr;
  QLabel* lblProtocolCaption;
  QLabel* lblProtocol;
  QLabel* lblMaxLoopsCaption;
  QLabel* lblMaxLoops;
  QLabel* lblActiveLoopsCaption;
  QSpinBox* editActiveLoops;
  QGroupBox* gbxNotes;
  QPlainTextEdit* memNotes;

 signals:
  // A typed or pasted character was not taken; `reason` says why (shown beside the field).
  void CharacterRefused(QWidget* field, const QString& reason);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private slots:
  void editActiveLoopsChange(int value);

 private:
  void ShowRefusal(QWidget* field, const QString& reason);
  // What the fields were given and what they showed of it (project number, name,
  // service number, location, notes).
  TGeneralOptionsFields given_;
  std::array<QString, 5> shown_;
};
