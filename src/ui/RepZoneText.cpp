/*
 * Prints each zone's number, formatted by Number2, with its description from the open
 * configuration.
 */
#include "ReportForms.h"
#include "classTPanel.h"

TrepZoneText::TrepZoneText() {
  Title = QStringLiteral("Zone Descriptions");
  TitleUnderline = true;
  Columns = {{QStringLiteral("Zone No"), 20, Qt::AlignRight}, {QStringLiteral("Description"), 150}};
  PageFooter.Visible = false;
}

QStringList TrepZoneText::RowCells(int index) const {
  return {Number2(index), ToQString(*Panel().Zones.Item(index))};
}
