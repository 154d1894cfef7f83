#pragma once
// A temporary program folder with the shipped files and, unless the main window is to
// open them itself, the working tables open, as the main window has them once it has
// started. Header only: it needs the model, which the support library does not link.
#include <memory>

#include "Database.h"
#include "TempProgramFolder.h"

class TWorkingTablesFolder {
 public:
  explicit TWorkingTablesFolder(bool open = true) : Folder(std::make_unique<TempProgramFolder>()) {
    Folder->CopyShippedFiles();
    // The shipped tables must be there; where the build made none, empty ones do.
    for (const TTableSchema* s : {&TableSchemas::SupportedDevices(), &TableSchemas::ContactDetails(),
                                  &TableSchemas::Report()}) {
      TTable t(*s);
      if (!t.Exists()) t.CreateTable();
    }
    if (!open) return;
    Tables = std::make_unique<TWorkingTables>();
    OpenWorkingTables();
  }
  ~TWorkingTablesFolder() {
    if (Tables) {
      CloseWorkingTables();
      Tables.reset();
    }
    Folder.reset();
  }
  TWorkingTablesFolder(const TWorkingTablesFolder&) = delete;
  TWorkingTablesFolder& operator=(const TWorkingTablesFolder&) = delete;

  std::unique_ptr<TempProgramFolder> Folder;
  std::unique_ptr<TWorkingTables> Tables;  // null when the main window opens them
};
