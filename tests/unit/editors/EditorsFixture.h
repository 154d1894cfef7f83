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

class TfrmGenSetup;
class TfrmLoopEdit;

class EditorsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Replaces the configuration as New does (EditorState 255, then the general editor).
  void NewConfiguration(int panelType, const TLpProtocolDetails& protocol);
  TfrmGenSetup& General() const;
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
