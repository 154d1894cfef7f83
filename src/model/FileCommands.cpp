#include "FileCommands.h"

#include <QFileInfo>

#include "ConfigFile.h"
#include "Globals.h"
#include "MainWindowLink.h"
#include "Messages.h"
#include "NewPanel.h"
#include "ProductNames.h"
#include "classTPanel.h"

TFileHistory FileHistory;

const char* const kSaveOldFilePrompt = "Do you want to save the old file?";
const char* const kOverwritePrompt = "A file of this name already exists.\nOK to overwrite it?";
const char* const kRecentFileRemoved =
    "               FILE REMOVED.\nThis recently-used file no longer exists.";
const char* const kOpenFileFilter = "Panel Configuration Files|*.lyf";
const char* const kSaveFileFilter = "Panel configuration files|*.lyf";

namespace {
// LoadingConfig is set while a configuration is built and cleared on every way out,
// an exception included, so that the editors never skip a commit for good.
class LoadingScope {
 public:
  LoadingScope() { LoadingConfig = true; }
  ~LoadingScope() { LoadingConfig = false; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;
};

void SetCaption(const QString& caption) {
  if (MainWindowLink) MainWindowLink->SetCaption(caption);
}

void ShowFileHistory() {
  if (MainWindowLink) MainWindowLink->ShowFileHistory(FileHistory.Captions());
}

QString InitialFolder() {
  return HasFileName ? QFileInfo(CurrentFileName).absolutePath() : QString();
}

// Reads path in place of the configuration. The name, the recent list and the
// caption change only once the file has been read whole: after a failure the
// previous configuration keeps its own name, so a later Save cannot overwrite the
// file that failed to load.
bool LoadConfiguration(const QString& path) {
  LoadingScope loading;
  if (!LoadConfigFile(path)) return false;
  // The link talks to the panel address of the file (CommsNetAddress is TComms::NetAddress).
  CommsNetAddress = CurrentPanel->Settings.NetworkAddress;
  CurrentFileName = path;
  HasFileName = true;
  NoConfigLoaded = false;
  EditorState = 255;
  // The editors skip the commit while LoadingConfig is still set.
  if (MainWindowLink) MainWindowLink->ShowGeneralEditor(true);
  NoteConfigurationKept();
  UpdateFileHistoryMenu(CurrentFileName);
  LoadingConfig = false;
  if (MainWindowLink) MainWindowLink->EnableConfigurationCommands();
  SetCaption(FileCaption(CurrentFileName));
  return true;
}
}  // namespace

QString FileCaption(const QString& path) {
  return QFileInfo(path).fileName() + QStringLiteral(" - ") + QString::fromLatin1(ProductCaption);
}

void ResetConfigurationState() {
  NoConfigLoaded = true;
  CurrentFileName.clear();
  HasFileName = false;
  LoadingConfig = false;
}

bool SaveOldFilePrompt() {
  if (NoConfigLoaded) return true;
  const TRefusalWatch refusals;
  if (MessageDlg(kSaveOldFilePrompt, MsgType::Confirmation, mbYesNo) != mrYes) return true;
  // A cell still open when the question took the keyboard has been taken then; a value
  // refused there (its reason shown at the cell) was not kept, and the save stops as
  // it would have done on it.
  if (refusals.Refused()) return false;
  // The engineer wants the edits kept: a save that failed (its error shown), that
  // refused a typed value, or whose Save As was cancelled must not let the
  // configuration go.
  return SaveFileCommand();
}

bool NewFileCommand() {
  if (!SaveOldFilePrompt()) return false;
  if (!CreateNewConfiguration(false)) return false;
  SetCaption(QStringLiteral("New File - ") + QString::fromLatin1(ProductCaption));
  return true;
}

bool CreateNewConfiguration(bool skipDialog) {
  if (!skipDialog && !(MainWindowLink && MainWindowLink->AskNewConfiguration())) return false;
  LoadingScope loading;
  // A new configuration talks to panel address 1; the model takes it from the link
  // (CommsNetAddress is TComms::NetAddress).
  const uint8_t oldAddress = CommsNetAddress;
  CommsNetAddress = 1;
  // The start-up dialog has left its choice in PanelType, ProtocolId and ProtocolVariant.
  if (!CreatePanel(PanelType, ProtocolId, ProtocolVariant)) {
    CommsNetAddress = oldAddress;  // refused before anything changed
    return false;
  }
  if (MainWindowLink) MainWindowLink->EnableConfigurationCommands();
  NoConfigLoaded = false;
  HasFileName = false;
  LoadingConfig = false;
  EditorState = 255;
  if (MainWindowLink) MainWindowLink->ShowGeneralEditor(false);
  NoteConfigurationKept();
  return true;
}

bool OpenFileCommand() {
  if (!SaveOldFilePrompt()) return false;
  FileDialogRequest request;
  request.kind = FileDialogRequest::Open;
  request.title = QStringLiteral("Open");
  request.filter = QString::fromLatin1(kOpenFileFilter);
  request.initialDir = InitialFolder();
  const std::optional<QString> chosen = PromptForFile(request);
  if (!chosen || chosen->isEmpty()) return false;
  return LoadConfiguration(*chosen);
}

bool OpenHistoryFile(int position) {
  const QString path = FileHistory.Path(position);
  if (path.isEmpty()) return false;
  if (!QFileInfo::exists(path)) {
    MessageDlg(kRecentFileRemoved, MsgType::Warning, mbOK);
    return false;
  }
  if (!SaveOldFilePrompt()) return false;
  return LoadConfiguration(path);
}

bool SaveFileCommand() {
  if (!HasFileName) return SaveFileAsCommand();
  // A file opened under a name without ".lyf" is written with it appended; from then
  // on the configuration carries the name it was written under.
  const QString written = ConfigFileName(CurrentFileName);
  if (!SaveConfigFile(CurrentFileName)) return false;  // name and list stay as they were
  if (written != CurrentFileName) {
    CurrentFileName = written;
    SetCaption(FileCaption(CurrentFileName));
  }
  UpdateFileHistoryMenu(CurrentFileName);
  return true;
}

bool SaveFileAsCommand() {
  const TRefusalWatch refusals;
  FileDialogRequest request;
  request.kind = FileDialogRequest::Save;
  request.title = QStringLiteral("Save As");
  request.filter = QString::fromLatin1(kSaveFileFilter);
  request.initialDir = InitialFolder();
  if (HasFileName) request.fileName = QFileInfo(CurrentFileName).fileName();
  const std::optional<QString> chosen = PromptForFile(request);
  if (!chosen || chosen->isEmpty()) return false;
  const QString name = ConfigFileName(*chosen);
  if (QFileInfo::exists(name) &&
      MessageDlg(kOverwritePrompt, MsgType::Confirmation, mbOKCancel) != mrOk)
    return false;
  // A cell still open when the dialog took the keyboard has been taken then: a value
  // refused there stops the save, as the save's own store would.
  if (refusals.Refused()) return false;
  if (!SaveConfigFile(name)) return false;  // the configuration keeps its previous name
  CurrentFileName = name;
  HasFileName = true;
  UpdateFileHistoryMenu(CurrentFileName);
  SetCaption(FileCaption(CurrentFileName));
  return true;
}

void UpdateFileHistoryMenu(const QString& path) {
  FileHistory.Update(path);
  ShowFileHistory();
  NoConfigLoaded = false;
}

void LoadFileHistory(QSettings& settings) {
  FileHistory.Load(settings);
  ShowFileHistory();
}

void SaveFileHistory(QSettings& settings) { FileHistory.Save(settings); }
