#pragma once
// The life of the one configuration the program edits: New, Open, a recent file,
// Save and Save As, the main-window state that says whether and under which name a
// configuration is loaded (NoConfigLoaded, LoadingConfig, HasFileName,
// CurrentFileName), and the recent-file list of the File menu.
//
// The commands reach the main window only through MainWindowLink. They return true
// when they changed what is loaded or saved, false when the engineer cancelled or the
// file could not be read or written (the engineer has then been told).
#include <QSettings>
#include <QString>

#include "FileHistory.h"

// The recent-file list shown in the File menu.
extern TFileHistory FileHistory;

// Exact texts of the commands.
extern const char* const kSaveOldFilePrompt;   // "Do you want to save the old file?"
extern const char* const kOverwritePrompt;     // "A file of this name already exists.\nOK to overwrite it?"
extern const char* const kRecentFileRemoved;   // the "FILE REMOVED." warning
extern const char* const kOpenFileFilter;      // "Panel Configuration Files|*.lyf"
extern const char* const kSaveFileFilter;      // "Panel configuration files|*.lyf"

// "<file name> - Ostle 6.23A".
QString FileCaption(const QString& path);

// When a configuration is loaded, asks whether to save it first; Yes saves it under
// its current name (or asks for one). False when the engineer asked to save and the
// save did not happen (it failed, and said so; a value typed into the open editor was
// refused, its reason shown at the cell; or its Save As was cancelled): the caller
// must then stop and leave the configuration as it is, unsaved edits included.
bool SaveOldFilePrompt();

// The save prompt (a save asked for that did not happen stops here), then a new
// configuration through the start-up dialog; the caption becomes "New File - Ostle
// 6.23A" once it is made.
bool NewFileCommand();
// Builds a new configuration for PanelType, ProtocolId and ProtocolVariant; unless
// skipDialog the start-up dialog asks for them first (any answer but OK: nothing
// changes). The configuration has no file name yet.
bool CreateNewConfiguration(bool skipDialog);
// The save prompt (a save asked for that did not happen stops here), the open dialog,
// and the file read in place of the configuration. A file that cannot be read leaves
// the previous configuration and its name.
bool OpenFileCommand();
// Opens entry `position` (1 to 5) of the recent-file list, after the save prompt (a
// save asked for that did not happen stops here). A file that no longer exists gives
// a warning and stays in the list.
bool OpenHistoryFile(int position);
// Saves under the current name, or asks for one when the configuration has none.
bool SaveFileCommand();
// Asks for a name (".lyf" completed, in any letter case) and saves under it.
bool SaveFileAsCommand();

// Puts path at the top of the recent-file list and shows the list in the File menu.
void UpdateFileHistoryMenu(const QString& path);
// Fills the list from the per-user settings and shows it.
void LoadFileHistory(QSettings& settings);
// Writes the list to the per-user settings.
void SaveFileHistory(QSettings& settings);

// Start state: no configuration, no name, nothing loading (the main window's constructor).
void ResetConfigurationState();
