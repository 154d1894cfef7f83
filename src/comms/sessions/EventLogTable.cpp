/*
 * Turns decoded log entries into event-log table rows and back, and filters and marks them.
 * DecodeLogEntry builds a row from a record, AppendEventLogRow writes it into a table laid out by
 * EventLogSchema, and ReadEventLogRow and EventLogRows read rows back as a list. SetEventLogFilter
 * installs PassesEventFilter as the table's record filter on the Type field; EventRowMark picks a
 * row's highlight. The loop display texts serve both the files and the grid.
 */
#include "EventLogTable.h"

#include "Table.h"
#include "Utilities.h"

namespace {
// 23 × 60 + 59, the minute of 23:59.
constexpr quint16 LastMinuteOfDay = 1439;

AnsiString TwoDigits(quint16 n) { return AnsiString::number(n).rightJustified(2, '0'); }
}  // namespace

TEventLogRow DecodeLogEntry(const TLogEntryRecord& r) {
  TEventLogRow row;
  row.EventNo = r.EntryNo;
  AnsiString description = EventLogTexts().EventText(r.Type, r.Value);
  // An event type or value the text table lacks gives a text holding "[Unknown", which is how an
  // unknown event is told here.
  const bool known = !description.contains("[Unknown");
  const bool valid = r.Type != 0 && known && r.Day() >= 1 && r.Day() <= 31 && r.Month() >= 1 &&
                     r.Month() <= 12 && r.Minutes <= LastMinuteOfDay;
  if (valid) {
    row.Date = TwoDigits(r.Day()) + "/" + TwoDigits(r.Month());
    row.Time = MinutesToTimeText(r.Minutes);
    row.Panel = r.Panel;
    row.Loop = r.Loop;
    row.Address = r.Address;
    row.Sub = r.Sub;
    row.Value = r.Value;
    row.Type = r.Type;
    row.Description = description;
    return row;
  }
  // An invalid entry keeps only its entry number and description; the other fields stay at their
  // defaults. For a known type with a bad date or time the text becomes "[Invalid event V]", while
  // an unknown one keeps its "[Unknown" text. Both get " - " and the record's bytes from offset 2
  // in two-digit upper-case hex, each followed by a blank (0x0a gives "0A "). Type 0 keeps its
  // event text with no dump.
  if (r.Type != 0) {
    if (known) description = "[Invalid event " + AnsiString::number(r.Value) + "]";
    description += " - ";
    for (int i = 2; i < LogEntryRecordSize; ++i)
      description += AnsiString::number(r.Bytes[i], 16).rightJustified(2, '0').toUpper() + " ";
  }
  // The cut can drop the tail of a long hex dump.
  row.Description = description.left(EventDescriptionWidth);
  return row;
}

const TTableSchema& EventLogSchema() {
  using namespace FieldDefs;
  // Built once, on the first call, as a static local; every caller shares it. Value and Type are
  // hidden, and Type is what the filter reads back.
  static const TTableSchema s = [] {
    TTableSchema t;
    t.Name = QStringLiteral("Log");
    t.Fields = {
        Word(EventLogFields::EventNo).Lbl("Log Entry"),
        Text(EventLogFields::Date, 5),
        Text(EventLogFields::Time, 5),
        Word(EventLogFields::Panel).Lbl("Panel ID"),
        Text(EventLogFields::Description, EventDescriptionWidth),
        Word(EventLogFields::Loop),
        Word(EventLogFields::Address).Lbl("Loop Address"),
        Word(EventLogFields::Sub),
        Word(EventLogFields::Value).Hidden(),
        Word(EventLogFields::Type).Hidden(),
    };
    return t;
  }();
  return s;
}

void AppendEventLogRow(TTable& table, const TEventLogRow& row) {
  table.Append();
  table.FieldByName(EventLogFields::EventNo).SetAsInteger(row.EventNo);
  table.FieldByName(EventLogFields::Date).SetAsString(row.Date);
  table.FieldByName(EventLogFields::Time).SetAsString(row.Time);
  table.FieldByName(EventLogFields::Panel).SetAsInteger(row.Panel);
  // Cut again so the text never exceeds the width the schema gives the field.
  table.FieldByName(EventLogFields::Description).SetAsString(row.Description.left(EventDescriptionWidth));
  table.FieldByName(EventLogFields::Loop).SetAsInteger(row.Loop);
  table.FieldByName(EventLogFields::Address).SetAsInteger(row.Address);
  table.FieldByName(EventLogFields::Sub).SetAsInteger(row.Sub);
  table.FieldByName(EventLogFields::Value).SetAsInteger(row.Value);
  table.FieldByName(EventLogFields::Type).SetAsInteger(row.Type);
  table.Post();
}

TEventLogRow ReadEventLogRow(TTable& table) {
  auto word = [&](const QString& f) { return static_cast<quint16>(table.FieldByName(f).AsInteger()); };
  TEventLogRow row;
  row.EventNo = word(EventLogFields::EventNo);
  row.Date = table.FieldByName(EventLogFields::Date).AsString();
  row.Time = table.FieldByName(EventLogFields::Time).AsString();
  row.Panel = word(EventLogFields::Panel);
  row.Description = table.FieldByName(EventLogFields::Description).AsString();
  row.Loop = word(EventLogFields::Loop);
  row.Address = word(EventLogFields::Address);
  row.Sub = word(EventLogFields::Sub);
  row.Value = word(EventLogFields::Value);
  row.Type = word(EventLogFields::Type);
  return row;
}

QList<TEventLogRow> EventLogRows(TTable& table) {
  QList<TEventLogRow> rows;
  if (!table.Active()) return rows;
  // The current record is restored after the walk, and controls are disabled meanwhile so bound
  // views do not follow each move; a record number of 0 or less restores nothing.
  const int keep = table.RecNo();
  table.DisableControls();
  for (table.First(); !table.Eof(); table.Next()) rows.append(ReadEventLogRow(table));
  if (keep > 0) table.SetRecNo(keep);
  table.EnableControls();
  return rows;
}

bool PassesEventFilter(TEventLogFilter filter, quint16 type) {
  switch (filter) {
    case TEventLogFilter::Fires: return type == FireAlarmEvent;
    // The range is checked before narrowing: 0x0101 would otherwise wrap to 0x01 and could be
    // taken for a fault.
    case TEventLogFilter::Faults: return type <= 0xFF && IsFaultEvent(static_cast<uint8_t>(type));
    case TEventLogFilter::All: break;
  }
  return true;
}

void SetEventLogFilter(TTable& table, TEventLogFilter filter) {
  table.SetOnFilterRecord([filter](TTable& t) {
    return PassesEventFilter(filter, static_cast<quint16>(t.FieldByName(EventLogFields::Type).AsInteger()));
  });
  table.SetFiltered(filter != TEventLogFilter::All);
  table.Refilter();
}

TEventMark EventRowMark(TEventLogFilter filter, quint16 type) {
  // Under Fires or Faults every row shown is of one kind, so none is singled out.
  if (filter != TEventLogFilter::All) return TEventMark::Normal;
  if (type == FireAlarmEvent) return TEventMark::Fire;
  if (PassesEventFilter(TEventLogFilter::Faults, type)) return TEventMark::Fault;
  return TEventMark::Normal;
}

AnsiString LoopDisplayText(quint16 loop) {
  if (loop == 0) return {};
  if (loop == 6) return "Peripheral";
  return "Loop " + AnsiString::number(loop);
}

AnsiString LoopNumberDisplayText(quint16 loop, quint16 number) {
  // For loop 0 the address and sub columns stay empty, whatever number the entry holds.
  if (loop == 0) return {};
  return AnsiString::number(number);
}
