#pragma once
// A simulated panel with a configuration memory, on top of SimulatedPanel: it stores
// what a send writes (point records, outputs, ringing-pattern entries, zone texts,
// logic sequences, name and service number, display texts) and answers a receive from
// it with the panel's read layouts. Its records are built by its own code, not by the
// program's codecs.
//
// What a real panel adds: the device family bits of a point record read (Apollo:
// XP95 by default; protocol 5: bit 6 on a sounder base; per kind of device or per
// address on request), a status byte for each point-record write (0 unless a mismatch
// is set for the address), and its information reply (software number and letter,
// loops, zones, protocol and variant). The pattern table has 1200 entries; a read
// returns up to ten from the asked index, unused ones zero.
//
// A handler set with SetHandler for a command takes precedence over the memory.
#include <QMap>
#include <QPair>
#include <functional>

#include "SimulatedPanel.h"

class SimulatedConfigPanel : public SimulatedPanel {
  Q_OBJECT
 public:
  static constexpr int PATTERN_TABLE = 1200;

  explicit SimulatedConfigPanel(quint8 address = 1, QObject* parent = nullptr);

  // ---- Information reply ----
  QByteArray Version = "834 A";  // five characters: number, blank, letter
  quint8 Loops = 5;
  quint8 Zones = 200;
  quint8 Protocol = 0;
  quint8 Variant = 0;
  void SetSoftware(int number, char letter = 'A');

  // ---- Memory ----
  using Key = QPair<int, int>;    // loop byte (1..5, 6 peripheral), address
  QByteArray Name, Service;        // 20 characters each as written
  QMap<Key, QByteArray> Points;    // 49-byte records as written
  QMap<int, QByteArray> Outputs;   // record number -> 13 bytes as written
  QByteArray PatternTable;         // 1200 entries of 5 bytes
  QMap<int, QByteArray> ZoneTexts; // zone -> 20 characters
  QMap<int, QByteArray> Logic;     // sequence -> the write's bytes after "U" and number
  QList<QByteArray> Display;       // every phase text shown, 40 characters each
  QList<QPair<quint8, char>> Clears;  // (command, first byte) of each clearing request

  // ---- Behaviour ----
  QMap<Key, quint8> Mismatch;      // status byte of the write reply per address
  QMap<Key, quint8> FamilyBits;    // bits 4..6 added to a read, per address
  // The family of each kind of device attached, by base and raw type as written: a real
  // panel knows the devices on its loops (Apollo 0 XP90, 1 XP95, 3 Discovery; protocol 5
  // 2 a sounder base). A read of such a device carries its family's bits.
  QMap<QPair<int, int>, quint8> DeviceFamily;
  quint8 ApolloFamily = 0x20;      // added to every Apollo device without an entry
  int LastOutputDriver = -1;       // -1: the highest output record held
  int PatternEntriesPerReply = 10;

  // Forgets every record a send wrote (points, outputs, patterns, zone texts, logic,
  // name and service number), as before the first send.
  void ForgetWrittenRecords();

  // The point record the panel reports for an address (with its family bits).
  QByteArray ReadPoint(int loop, int address) const;
  // The bits 4..6 by which this panel's protocol reports a device family.
  quint8 FamilyFlags(quint8 family, quint8 base) const;
  // A summary of the requests received: "2C" for a bare command, else the command in
  // hex followed by its first data byte ("52U"); runs of the same entry as "52U*126".
  QStringList RequestSummary() const;
  // Requests received with this command and first data byte.
  int CountRequests(quint8 command, char first) const;

 protected:
  std::optional<QByteArray> Answer(const Frame& request) override;

 private:
  static QByteArray Fixed(const QByteArray& text, int width);
  QByteArray InfoReply() const;
  std::optional<QByteArray> Points82(const QByteArray& d);
  std::optional<QByteArray> Outputs78(const QByteArray& d);
  std::optional<QByteArray> Patterns80(const QByteArray& d);
  std::optional<QByteArray> Zones76(const QByteArray& d);
  std::optional<QByteArray> Logic84(const QByteArray& d);
  std::optional<QByteArray> Name102(const QByteArray& d);
};
