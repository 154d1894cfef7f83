// Tools > Draymar Calculator from the main window: the open editor is committed first,
// the file lies beside the calculator, and the calculator is started only where this
// system can run it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "CalculatorExport.h"
#include "EditorsFixture.h"
#include "MessageScript.h"
#include "ProgramFolder.h"
#include "ProgramLauncher.h"
#include "Setupform.h"

namespace {

class CalculatorCommandTest : public EditorsFixture {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    programFolder_ = ProgramFolder::Path();
    // The calculator's folder lies beside the program's folder.
    ASSERT_TRUE(QDir().mkpath(programFolder_ + "/bin"));
    ProgramFolder::SetPath(programFolder_ + "/bin");
    calculator_ = TfrmMain::CalculatorFile();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(calculator_).path()));
    exportFile_ = QFileInfo(calculator_).path() + "/LY-DRY-Export.dry";
    SetProgramStartHandler([this](const QString& program, const QStringList& args, const QString& folder) {
      started_ << program << args << folder;
      return true;
    });
  }
  void TearDown() override {
    SetProgramStartHandler({});
    ProgramFolder::SetPath(programFolder_);
    EditorsFixture::TearDown();
  }
  void WriteCalculator(const QByteArray& contents) {
    QFile f(calculator_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
  }
  QByteArray ExportedFile() {
    QFile f(exportFile_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QString programFolder_, calculator_, exportFile_;
  QStringList started_;
};

TEST_F(CalculatorCommandTest, CommitsTheOpenEditorWritesBesideTheCalculatorAndStartsIt) {
  WriteCalculator("#!/bin/sh\n");
  General().findChild<QLineEdit*>("edtName")->setText("Edited Name");
  window_->mnuDRY->trigger();
  EXPECT_TRUE(ExportedFile().contains("name='Edited Name'")) << ExportedFile().toStdString();
  EXPECT_EQ(started_, QStringList({calculator_, "LY-DRY-Export.dry", QFileInfo(calculator_).absolutePath()}));

  // A second run rewrites the file: counts are never added up across runs.
  const QByteArray first = ExportedFile();
  window_->mnuDRY->trigger();
  EXPECT_EQ(ExportedFile(), first);
}

// The shipped catalogue's Apollo sensor with a fitted sounder base counts an ancillary
// base sounder as well.
TEST_F(CalculatorCommandTest, TheCatalogueTellsWhichTypesCarryABaseSounder) {
  WriteCalculator("#!/bin/sh\n");
  const uint32_t sensorWithSounderBase = (1u << 19) | (6u << 14) | (30u << 6);
  CurrentPanel->Loops.Item(1)->Item(3)->DBRef = sensorWithSounderBase;
  window_->mnuDRY->trigger();
  const QByteArray file = ExportedFile();
  EXPECT_TRUE(file.contains("      <loop id='1'>\r\n        <device dbref='32894' qty='1'/>\r\n        <device dbref='" +
                            QByteArray::number(sensorWithSounderBase) + "' qty='1'/>\r\n      </loop>"))
      << file.toStdString();
}

TEST_F(CalculatorCommandTest, AWindowsCalculatorIsNotStartedAndTheEngineerIsToldWhereTheFileIs) {
  WriteCalculator("MZ\x90\x00");
  MessageScript::Current().ExpectContaining(QDir::toNativeSeparators(exportFile_));
  window_->mnuDRY->trigger();
  EXPECT_TRUE(started_.isEmpty());
  EXPECT_TRUE(ExportedFile().startsWith("<?xml version='1.0'?>\r\n"));
}

}  // namespace
