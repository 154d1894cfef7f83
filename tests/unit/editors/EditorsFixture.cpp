#include "EditorsFixture.h"

#include <QFile>

#include "ConfigFile.h"
#include "NewPanel.h"
#include "Setupform.h"
#include "UsedPatterns.h"

void EditorsFixture::SetUp() {
  tables_ = std::make_unique<TWorkingTablesFolder>(false);  // the main window opens them
  window_ = std::make_unique<TfrmMain>();
  frmMain = window_.get();
  CopyBufferEmpty = true;
  EditingPeripheralLoop = false;
  CopiedFromPeripheralLoop = false;
  EditorState = 0;
  NewConfiguration(2, LoopProtocols::Apollo);
}

void EditorsFixture::TearDown() {
  window_.reset();
  FreeCurrentPanel();
  ClearUsedPatterns();
  tables_.reset();
  NoConfigLoaded = true;
  LoadingConfig = false;
  EditorState = 0;
}

void EditorsFixture::NewConfiguration(int panelType, const TLpProtocolDetails& protocol) {
  LoadingConfig = true;
  InstallNewPanel(BuildNewPanel(panelType, protocol, 1));
  window_->EnableConfigurationCommands();
  NoConfigLoaded = false;
  LoadingConfig = false;
  EditorState = 255;
  ShowGeneralEditor(false);
}

bool EditorsFixture::OpenAsOpenDoes(const QString& path) {
  LoadingConfig = true;
  const bool loaded = LoadConfigFile(path);
  EditorState = 255;
  ShowGeneralEditor(true);
  LoadingConfig = false;
  return loaded;
}

TfrmGenSetup& EditorsFixture::General() const { return window_->GeneralEditor(); }

QStringList EditorsFixture::VisibleFrames() const {
  QStringList names;
  for (QWidget* f : window_->EditorFrames())
    if (f->isVisibleTo(window_.get())) names << f->objectName();
  return names;
}

void EditorsFixture::EditRow(TTable& t, int row, const char* field, const QVariant& value) {
  t.SetRecNo(row);
  t.Edit();
  t.FieldByName(field).SetValue(value);
  t.Post();
}

QVariant EditorsFixture::ValueAt(TTable& t, int row, const char* field) {
  return t.ValueAt(row - 1, t.FieldByName(field).Index());
}

QByteArray EditorsFixture::FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
