#pragma once
// A simulated panel that also keeps an event log and hands out one entry per log
// entry request (command 0x38, the entry number high byte first), answering with
// the 12-byte record built here from its fields. An entry that was never written
// comes back unused (type 0, every other byte 0 but its number).
//
// Misbehaviour per entry: silent for an entry's first request (the program resends),
// or a reply too short to be a record (every time, or only the first time it is asked).
#include <QMap>
#include <QSet>

#include "SimulatedConfigPanel.h"

class SimulatedLogPanel : public SimulatedConfigPanel {
 public:
  static constexpr quint8 LOG_ENTRY_REQUEST = 0x38;

  struct Entry {
    quint8 panel = 1;
    quint8 loop = 0;
    quint8 address = 0;
    quint8 sub = 0;
    quint8 value = 0;
    quint8 type = 0;
    quint16 minutes = 0;
    quint8 day = 1;
    quint8 month = 1;
  };

  explicit SimulatedLogPanel(quint8 address = 1, QObject* parent = nullptr);

  QMap<int, Entry> Log;            // entry number -> entry
  QSet<int> SilentOnce;            // entries whose first request goes unanswered
  QSet<int> ShortReply;            // entries answered with 11 bytes
  QMap<int, int> CutEveryTime;     // entry -> bytes its every reply is cut to
  QMap<int, int> CutOnce;          // entry -> bytes its first reply is cut to
  std::function<void(int entry)> OnEntryRequest;  // before the answer is sent

  // The record of an entry as the panel sends it.
  static QByteArray Record(int number, const Entry& e);
  // Entry numbers in the order they were requested (resends included).
  const QList<int>& RequestedEntries() const { return requested_; }

 protected:
  std::optional<QByteArray> Answer(const Frame& request) override;

 private:
  QList<int> requested_;
  QSet<int> silenced_;
  QSet<int> cut_;  // entries whose first reply went cut
};
