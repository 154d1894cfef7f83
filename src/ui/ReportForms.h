#pragma once
// The configuration's report forms. Each is created once at start-up (repGeneral,
// repEventLogic, repLoop, repOutputs, repPatterns, repZoneText) and keeps the set-up
// of its last use; each computes its printed fields from the open configuration when
// it is painted.
#include <QString>
#include <QStringList>

#include "BandReport.h"
#include "DeviceCapabilities.h"
#include "RowReport.h"

// General settings: nine label and value rows, the notes under them.
class TrepGeneral : public TRowReport {
 public:
  TrepGeneral();
  void Prepare() override;
  // The printed lines of a notes text: each "~" ends a line; what follows the last
  // "~" is not printed.
  static QStringList NotesLines(const QString& notes);

 protected:
  QStringList RowCells(int index) const override;
};

// Every logic sequence, used or not.
class TrepEventLogic : public TRowReport {
 public:
  TrepEventLogic();

 protected:
  QStringList RowCells(int index) const override;
};

// Zone numbers and texts.
class TrepZoneText : public TRowReport {
 public:
  TrepZoneText();

 protected:
  QStringList RowCells(int index) const override;
};

// The devices of one loop; Tag is the loop number 1 to 5, or 0 for the peripheral loop.
class TrepLoop : public TRowReport {
 public:
  TrepLoop();
  int Tag = 1;
  void Prepare() override;
  // The key's text for a loop protocol; empty where the protocol has no marker.
  static QString KeyText(int protocol);

 protected:
  QStringList RowCells(int index) const override;

 private:
  TDeviceTypeList types_;  // the loop editor's device types of the loop printed
};

// The "Outputs" working table, one row per output, in the outputs editor's display texts.
class TrepOutputs : public TBandReport {
 public:
  TrepOutputs();
  void Prepare() override;
  // Shows the sounder columns that the configuration's protocol has, hides the others.
  void ArrangeSounderColumns();
  // Sets the "Outputs" table's fields back to what the outputs editor shows.
  static void RestoreOutputsFieldVisibility();
  // The "Outputs" field each detail column prints.
  QStringList BoundFields;
};

// The "RP Report" working table, filled from the ringing patterns.
class TrepPatterns : public TBandReport {
 public:
  TrepPatterns();
  void Prepare() override;
  // Fills "RP Report": one row per setting of each pattern in use, the pattern number
  // on its first row, and a blank row after each pattern.
  static void FillReportTable();
};

// The name of a ringing-pattern mode; a mode without a name prints its number.
QString ZonalModeText(int mode);

extern TrepGeneral* repGeneral;
extern TrepEventLogic* repEventLogic;
extern TrepLoop* repLoop;
extern TrepOutputs* repOutputs;
extern TrepPatterns* repPatterns;
extern TrepZoneText* repZoneText;

void CreateReportForms();
void FreeReportForms();
