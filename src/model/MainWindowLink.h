#pragma once
// What the model asks of the main window without knowing its widgets: enabling the
// loop and print commands after a new configuration, hiding the mismatch report,
// committing the open editor around a save, and showing the general-options editor. The main window implements it and
// sets MainWindowLink; tests implement it to see what was asked.
#include <QList>
#include <optional>

#include "AnsiString.h"

// The site details and notes of the general-options editor frmGenSetup1.
struct TGeneralOptionsFields {
  AnsiString ProjectNumber;   // edtProjNo
  AnsiString ProjectName;     // edtName
  AnsiString ServicePhoneNo;  // edtServiceNo
  AnsiString SiteLocation;    // edtLocation
  QList<AnsiString> NotesLines;  // the lines of memNotes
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
  // After a save: put the loop editor back on the row it showed.
  virtual void RestoreEditorRow() {}
  // The general-options editor's fields as the engineer left them; nothing when
  // the main window has no such editor (then nothing is copied into the model).
  virtual std::optional<TGeneralOptionsFields> GeneralOptionsFields() const { return std::nullopt; }
  // Shows the given texts in the general-options editor's fields.
  virtual void SetGeneralOptionsFields(const TGeneralOptionsFields& fields) {}
  // After New, Open or a recent file (EditorState set to 255 just before): shows
  // the general-options editor filled from CurrentPanel. With commit the editor
  // being left is copied into the model first, unless LoadingConfig is set.
  virtual void ShowGeneralEditor(bool commit = false) {}
};

// The main window's link; null while no main window exists (then nothing is asked).
extern IMainWindow* MainWindowLink;
