/*
 * Prints the general project settings as nine label and value rows from the open configuration,
 * followed by a summary band holding the notes, split into lines.
 */
#include "Globals.h"
#include "ProductNames.h"
#include "ReportForms.h"
#include "classTPanel.h"

TrepGeneral::TrepGeneral() {
  Title = QStringLiteral("General Project Settings");
  TitleUnderline = true;
  Columns = {{QString(), 85, Qt::AlignLeft, true}, {QString(), 95}};
}

QStringList TrepGeneral::NotesLines(const QString& notes) {
  QStringList lines;
  QString line;
  // Splits character by character. Text after the last "~" is still in line when the loop ends and
  // is dropped. For example, "a~b~c" gives "a" and "b", and notes with no "~" give no lines at
  // all.
  for (const QChar c : notes) {
    if (c == QChar('~')) {
      lines << line;
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

void TrepGeneral::Prepare() {
  TRowReport::Prepare();
  // Assigning rather than appending restarts the summary on each Prepare, so repeated prints never
  // pile up notes lines from earlier runs.
  Summary = {{QStringLiteral("Notes: -"), true}};
  for (const QString& line : NotesLines(ToQString(Panel().Settings.Notes))) Summary << TReportTextLine{line};
}

QStringList TrepGeneral::RowCells(int index) const {
  const TLYPanel::TPanelSettings& s = Panel().Settings;
  switch (index) {
    case 1: return {QStringLiteral("Fire panel configuration created by:"), QString::fromLatin1(ProductCaption)};
    case 2: return {QStringLiteral("Project No:"), ToQString(s.ProjectNumber)};
    case 3: return {QStringLiteral("Project Name:"), ToQString(s.ProjectName)};
    case 4: return {QStringLiteral("Service Phone:"), ToQString(s.ServicePhoneNo)};
    case 5: return {QStringLiteral("Location: "), ToQString(s.SiteLocation)};
    case 6:
      return {QStringLiteral("Panel Software Version:"),
              s.SoftwareVersion.Number != 0 ? ToQString(s.SoftwareVersion.AsString()) : QStringLiteral("Not known")};
    case 7: return {QStringLiteral("Network Address:"), QString::number(s.NetworkAddress)};
    case 8: return {QStringLiteral("Device Protocol:"), ToQString(ProtocolName)};
    case 9: return {QStringLiteral("Active Loops:"), QString::number(Panel().Loops.Count())};
    default: return {};
  }
}
