/*
 * Lays out the event-logic summary as one printed row per logic sequence of the open
 * configuration: the index it is drawn at, the logic kind, ten cause events, the delay and the
 * resulting event.
 */
#include "DatabaseCopies.h"
#include "ReportForms.h"
#include "classTPanel.h"

TrepEventLogic::TrepEventLogic() {
  Title = QStringLiteral("Event Logic Summary");
  FontPointSize = 9;
  Columns = {{QStringLiteral("Seq"), 10, Qt::AlignRight}, {QStringLiteral("Logic"), 14}};
  // Ten cause columns, E1 to E10, matching the ten causes GetCause reads for each row.
  for (int k = 1; k <= 10; ++k) Columns << TReportColumn{QStringLiteral("E%1").arg(k), 11, Qt::AlignRight};
  Columns << TReportColumn{QStringLiteral("Delay"), 13, Qt::AlignRight}
          << TReportColumn{QStringLiteral("New Event"), 22, Qt::AlignRight};
  PageFooter.Visible = false;
}

QStringList TrepEventLogic::RowCells(int index) const {
  const TLogicSequence& seq = *Panel().EventLogic.Item(index);
  QStringList cells{QString::number(index), ToQString(LogicKindText(seq.Logic))};
  for (int k = 1; k <= 10; ++k) cells << QString::number(seq.GetCause(k));
  cells << QString::number(seq.TimeDelay) << QString::number(seq.EffectEvent);
  return cells;
}
