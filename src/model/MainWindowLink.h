#pragma once
// What the model asks of the main window without knowing its widgets: enabling the
// loop and print commands after a new configuration, hiding the mismatch report,
// committing the open editor around a save, and what the file commands show (the
// caption, the recent-file items, the start-up dialog, the general-options editor).
// The main window implements it and sets MainWindowLink; tests implement it to see
// what was asked.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "AnsiString.h"

// The site details and notes of the general-options editor frmGenSetup1.
struct TGeneralOptionsFields {
  AnsiString ProjectNumber;   // edtProjNo
  AnsiString ProjectName;     // edtName
  AnsiString ServicePhoneNo;  // edtServiceNo
  AnsiString SiteLocation;    // edtLocation
  QList<AnsiString> NotesLines;  // the lines of memNotes
  // False while the memo shows the notes as it was given them: the notes then stay
  // as they are (text after the last '~' is not shown, yet kept).
  bool NotesEdited = true;
};

class IMainWindow {
 public:
  virtual ~IMainWindow() = default;
  // The mismatch report window frmMismatch.
  virtual void HideMismatchReport() = 0;
  // Edit-menu item "Loop n" (Loop21 .. Loop51) and tool button butLoopn, n 2 to 5.
  virtual void SetLoopCommandEnabled(int loop, bool enabled) = 0;
  // actPrint, actPreview and actPrintSetup together.
  virtual void SetPrintActionsEnabled(bool enabled) = 0;
  // Before a save: remember the loop editor's row and copy the open editor into
  // the model (StoreGridPage with EditorState).
  virtual void StoreOpenEditor() {}
  // Before an editor's table is stored (every store goes through StoreGridPage):
  // the value of a cell control still open in that editor's grid is written into the
  // table, as leaving the cell would, so the store keeps what was typed.
  virtual void CommitCellEdit(uint8_t editor) {}
  // After a save: put the loop editor back on the row it showed.
  virtual void RestoreEditorRow() {}
  // How many values typed into the editors have been refused so far (a number past its
  // cell's limits, a value its table does not take), each shown where it was typed. A
  // save counts across its store: one that refused what was typed did not keep it.
  virtual int RefusedEdits() const { return 0; }
  // The general-options editor's fields as the engineer left them; nothing when
  // the main window has no such editor (then nothing is copied into the model).
  virtual std::optional<TGeneralOptionsFields> GeneralOptionsFields() const { return std::nullopt; }
  // Shows the given texts in the general-options editor's fields.
  virtual void SetGeneralOptionsFields(const TGeneralOptionsFields& fields) {}

  // --- the file commands ---
  // The start-up dialog for a new configuration, shown modally: true with OK, after
  // which PanelType, ProtocolId and ProtocolVariant hold the choice.
  virtual bool AskNewConfiguration() { return false; }
  // Save, Save As, reports, transfers, the editor commands and the calculator item.
  virtual void EnableConfigurationCommands() {}
  // The main window's caption.
  virtual void SetCaption(const QString& caption) {}
  // The File menu's recent-file items menHistory1 .. menHistory5: one caption each
  // ("1    /sites/North.lyf"), newest first; the items beyond them are hidden.
  virtual void ShowFileHistory(const QStringList& captions) {}
  // A configuration has been built or read in place of the last: shows the
  // general-options editor (EditorState is 255 by then, so it is filled afresh), and
  // whatever else shows the configuration follows; commit asks for the open editor to
  // be stored first, which the editors skip while LoadingConfig is set.
  virtual void ShowGeneralEditor(bool commit) {}
};

// The main window's link; null while no main window exists (then nothing is asked).
extern IMainWindow* MainWindowLink;

// The main window's count of refused edits; 0 without a main window.
int RefusedEdits();

// Watches for a value typed into the editors being refused from its making on: a
// store, or a dialog that took the keyboard from a cell still open, may refuse one.
class TRefusalWatch {
 public:
  bool Refused() const { return RefusedEdits() != start_; }

 private:
  int start_ = RefusedEdits();
};
