/*
 * Serves log entry requests from the Log map with per-entry silence and cuts, and passes any other
 * request, or one with under two data bytes, to SimulatedConfigPanel.
 */
#include "SimulatedLogPanel.h"

SimulatedLogPanel::SimulatedLogPanel(quint8 address, QObject* parent)
    : SimulatedConfigPanel(address, parent) {}

QByteArray SimulatedLogPanel::Record(int number, const Entry& e) {
  // Day and month are packed as day*100+month: 25 December gives 2512, sent as 0x09 then 0xD0.
  const int dayMonth = e.day * 100 + e.month;
  QByteArray r;
  r.append(char(number >> 8)).append(char(number & 0xFF));
  r.append(char(e.panel)).append(char(e.loop)).append(char(e.address)).append(char(e.sub));
  r.append(char(e.value)).append(char(e.type));
  r.append(char(e.minutes >> 8)).append(char(e.minutes & 0xFF));
  r.append(char(dayMonth >> 8)).append(char(dayMonth & 0xFF));
  return r;
}

std::optional<QByteArray> SimulatedLogPanel::Answer(const Frame& request) {
  if (request.command != LOG_ENTRY_REQUEST || request.data.size() < 2)
    return SimulatedConfigPanel::Answer(request);
  const int number = (quint8(request.data[0]) << 8) | quint8(request.data[1]);
  // Every request is logged and reported to OnEntryRequest, silenced ones included.
  requested_.append(number);
  if (OnEntryRequest) OnEntryRequest(number);
  if (SilentOnce.contains(number) && !silenced_.contains(number)) {
    silenced_.insert(number);
    return std::nullopt;
  }
  QByteArray record;
  if (Log.contains(number)) {
    record = Record(number, Log.value(number));
  } else {
    record = QByteArray(12, '\0');
    record[0] = char(number >> 8);
    record[1] = char(number & 0xFF);
  }
  // Truncation only shortens, so the smallest applicable cut wins; the base class's per-command
  // ShortReply still applies afterwards.
  if (ShortReply.contains(number)) record.truncate(11);
  if (CutEveryTime.contains(number)) record.truncate(CutEveryTime.value(number));
  if (CutOnce.contains(number) && !cut_.contains(number)) {
    cut_.insert(number);
    record.truncate(CutOnce.value(number));
  }
  return record;
}
