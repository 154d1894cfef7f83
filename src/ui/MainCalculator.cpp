// The Tools menu's battery-calculator export.
#include <QDir>
#include <QFileInfo>

#include "CalculatorExport.h"
#include "Globals.h"
#include "Main.h"
#include "Messages.h"
#include "ProgramLauncher.h"
#include "Utilities.h"
#include "classTPanel.h"

// The original gated the export on the Windows version; here the entry follows only
// the calculator's presence.
void TfrmMain::mnuDRYClick() { ExportToCalculator(); }

void TfrmMain::ExportToCalculator() {
  if (!CurrentPanel) return;
  // The counts must include the last edits of the editor that is open.
  StoreOpenEditor();
  RestoreEditorRow();

  const QString calculator = CalculatorFile();
  const QString folder = QFileInfo(calculator).absolutePath();
  const QString exportFile = JoinPath(AddTrailingBackslash(folder), QString::fromLatin1(CalculatorExportFileName));

  const TCalculatorCounts counts = CountCalculatorDevices(
      *CurrentPanel, CalculatorCatalogueFromTables(CurrentPanel->Loops.Protocol, CurrentPanel->Loops.Variant));
  QString error;
  if (!WriteCalculatorFile(exportFile, CalculatorXml(*CurrentPanel, counts), error)) {
    MessageDlg(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(exportFile), error),
               MsgType::Error, mbOK);
    return;
  }
  if (IsRunnableProgram(calculator) &&
      StartProgram(calculator, {QString::fromLatin1(CalculatorExportFileName)}, folder))
    return;
  MessageDlg(QStringLiteral("The device counts were written to\n%1\n\nThe Draymar Calculator cannot be started "
                            "on this system: open the file in the calculator by hand.")
                 .arg(QDir::toNativeSeparators(exportFile)),
             MsgType::Information, mbOK);
}
