#pragma once
// What the editor switcher and the general options frame need of the window that holds
// the editors: the six frames and the data sources of their grids, the toolbar's
// Paste button and the Edit menu's loop items. The main window implements it and sets
// EditorHost for its lifetime; nothing else of the main window is reached from them.
#include <QList>
#include <cstdint>

class QWidget;
class TTableModel;
class TfrmGenSetup;
class TfrmLoopEdit;
class TfrmZoneEdit;
class TfrmOutpEdit;
class TfrmPatEdit;
class TfrmEvLogEdit;

class IEditorHost {
 public:
  virtual ~IEditorHost() = default;
  virtual TfrmGenSetup& GeneralEditor() = 0;
  virtual TfrmLoopEdit& LoopEditor() = 0;
  virtual TfrmZoneEdit& ZoneTextEditor() = 0;
  virtual TfrmOutpEdit& OutputsEditor() = 0;
  virtual TfrmPatEdit& PatternEditor() = 0;
  virtual TfrmEvLogEdit& EventLogicEditor() = 0;
  // The six frames, of which one is shown at a time.
  virtual QList<QWidget*> EditorFrames() const = 0;
  // The data source between an editor's working table and its grid (EditorNumbers
  // in DatabaseCopies.h: loop devices, zone text, outputs, zonal settings, event logic).
  virtual TTableModel& DataSource(uint8_t editor) = 0;
  virtual void SetPasteButtonEnabled(bool enabled) = 0;
  // "Loop n" (n 2 to 5) of the Edit menu alone; the toolbar's loop buttons stay.
  virtual void SetLoopMenuItemEnabled(int loop, bool enabled) = 0;
};

// The editors' host; null while no main window exists (then no editor is shown).
extern IEditorHost* EditorHost;
