#pragma once
// The main window with its editor frames over open working tables and a new
// configuration, as after File > New: the general options editor is shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QToolButton>

#include <memory>

#include "Constants.h"
#include "Database.h"
#include "DatabaseCopies.h"
#include "Editors.h"
#include "Globals.h"
#include "Main.h"
#include "WorkingTablesFolder.h"
#include "classTPanel.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{' << l.join(", ").toStdString() << '}';
}

class QTableView;
class TfrmGenSetup;
class TfrmLoopEdit;

// The editors' grids, and each editor shown as its menu item shows it; the loop editor
// with a family-3 optical sensor at address 8 (levels and sensitivity band) and a
// sensor with its sounder base at 9 (one output).
namespace EditorGrids {
QTableView* LoopGrid(TfrmMain& w);
QTableView* OutputsGrid(TfrmMain& w);
QTableView* PatternGrid(TfrmMain& w);
QTableView* LogicGrid(TfrmMain& w);
QTableView* ZoneGrid(TfrmMain& w);
void ShowLoopWithSensors(TfrmMain& w);
void ShowOutputs(TfrmMain& w);
void ShowPatterns(TfrmMain& w);
void ShowLogic(TfrmMain& w);
void ShowZones(TfrmMain& w);
}  // namespace EditorGrids

// A case of a number typed into a cell of an editor: the editor's show function and
// grid, the cell's row (from 0) and field, and the text typed.
struct TypedCell {
  const char* name;
  void (*show)(TfrmMain&);
  QTableView* (*grid)(TfrmMain&);
  int row;
  const char* field;
  const char* typed;
};

class EditorsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the configuration as New does (EditorState 255, then the general editor).
  void NewConfiguration(int panelType, const TLpProtocolDetails& protocol);
  TfrmGenSetup& General() const;
  // Shows the main window and waits until it is the active window, as the engineer
  // has it before pressing keys.
  void ShowActive();
  // Reads a configuration file over the current one as Open does, then shows the
  // general options editor afresh; false when the file was refused.
  bool OpenAsOpenDoes(const QString& path);
  // The frames that are visible now, by objectName.
  QStringList VisibleFrames() const;
  // Moves to row n (1-based) of a table and rewrites one field.
  static void EditRow(TTable& t, int row, const char* field, const QVariant& value);
  static QVariant ValueAt(TTable& t, int row, const char* field);
  // The bytes of a file, empty when it cannot be read.
  static QByteArray FileBytes(const QString& path);

  std::unique_ptr<TWorkingTablesFolder> tables_;
  std::unique_ptr<TfrmMain> window_;
};

// The main window shown and active, with the editor of the case's grid shown: a case
// names its editor's show function (`show`) and grid (`grid`).
template <typename Case>
class EditorGridShown : public EditorsFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    ShowActive();
    this->GetParam().show(*window_);
    grid = this->GetParam().grid(*window_);
  }
  QTableView* grid = nullptr;
};
