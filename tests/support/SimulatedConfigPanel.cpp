/*
 * Extends the simulated panel with a configuration store. Each request the base class does not
 * answer is dispatched by its command byte to a handler that writes ('U'), reads ('d') or clears
 * ('C') one kind of record. Writes keep the request bytes as sent. Reads return them with 'd' in
 * front, or build a blank record when none was written. Each clear is logged in Clears, and
 * RequestSummary and CountRequests read the base class's received-frame log.
 */
#include "SimulatedConfigPanel.h"

namespace {
const QByteArray kOk(1, '\0');  // the status byte of an accepted write
// A little-endian word: bytes 0x2C, 0x01 give 300. Callers check the size first, so that d[i + 1]
// exists.
quint16 Word(const QByteArray& d, int i) { return quint16(quint8(d[i]) | (quint8(d[i + 1]) << 8)); }
}  // namespace

SimulatedConfigPanel::SimulatedConfigPanel(quint8 address, QObject* parent)
    : SimulatedPanel(address, parent), PatternTable(PATTERN_TABLE * 5, '\0') {}

void SimulatedConfigPanel::SetSoftware(int number, char letter) {
  // SetSoftware(12, 'B') gives "12 B".
  Version = QByteArray::number(number) + ' ' + letter;
}

QByteArray SimulatedConfigPanel::Fixed(const QByteArray& text, int width) {
  // Truncates or pads with spaces to exactly width: ("AB", 5) gives "AB   ".
  return text.left(width).leftJustified(width, ' ');
}

QByteArray SimulatedConfigPanel::InfoReply() const {
  // 11 bytes with counts at offsets 3, 4, 6 and 7, then the version in 5 bytes and a zero: 17
  // bytes in all.
  QByteArray d(11, '\0');
  d[3] = char(Loops);
  d[4] = char(Zones);
  d[6] = char(Variant);
  d[7] = char(Protocol);
  d += Fixed(Version, 5);
  d += '\0';
  return d;
}

std::optional<QByteArray> SimulatedConfigPanel::Answer(const Frame& request) {
  // The base class has the first say; unknown commands return nullopt.
  if (auto handled = SimulatedPanel::Answer(request)) return handled;
  const QByteArray& d = request.data;
  switch (request.command) {
    case 0x2C: return InfoReply();
    case 0x20:  // phase text on the display
      Display.append(d.mid(8));
      return kOk;
    case 0x52: return Points82(d);
    case 0x4E: return Outputs78(d);
    case 0x50: return Patterns80(d);
    case 0x4C: return Zones76(d);
    case 0x54: return Logic84(d);
    case 0x66: return Name102(d);
    default: return std::nullopt;
  }
}

QByteArray SimulatedConfigPanel::ReadPoint(int loop, int address) const {
  const Key key{loop, address};
  QByteArray r = Points.value(key);
  if (r.isEmpty()) {
    // Nothing written: an empty address.
    r = QByteArray(49, '\0');
    r[1] = char(loop);
    r[2] = char(address);
    r[4] = 1;
    r[7] = 0x01;
    r.replace(29, 20, QByteArray(20, ' '));
  }
  // Stored records begin with the write's 'U'.
  r[0] = 'd';
  // Bits 0x70 are recomputed on every read. An entry in FamilyBits wins. Otherwise only a point
  // off loop 6, with a nonzero base and flag 0x01, gets bits from DeviceFamily or the protocol
  // fallbacks.
  quint8 flags = quint8(r[7]) & 0x8F;
  const quint8 base = quint8(r[5]);
  if (FamilyBits.contains(key))
    flags |= FamilyBits.value(key);
  else if (loop != 6 && base != 0 && (flags & 0x01)) {
    if (const auto kind = DeviceFamily.constFind({base, quint8(r[6])}); kind != DeviceFamily.constEnd())
      flags |= FamilyFlags(*kind, base);
    else if (Protocol == 0)
      flags |= ApolloFamily;
    else if (Protocol == 5 && base == 2)
      flags |= 0x40;
  }
  r[7] = char(flags);
  return r;
}

quint8 SimulatedConfigPanel::FamilyFlags(quint8 family, quint8 base) const {
  // Protocol 0 maps family 3 to 0x40, family 1 to 0x20 and the rest to 0x10.
  if (Protocol == 0) return family == 3 ? 0x40 : family == 1 ? 0x20 : 0x10;
  if (Protocol == 5 && family == 2 && base == 2) return 0x40;
  return 0;
}

std::optional<QByteArray> SimulatedConfigPanel::Points82(const QByteArray& d) {
  if (d.startsWith('U') && d.size() >= 49) {
    const Key key{quint8(d[1]), quint8(d[2])};
    Points[key] = d.left(49);
    // The reply is the status from Mismatch, which is 0, as kOk, when none is set.
    return QByteArray(1, char(Mismatch.value(key, 0)));
  }
  if (d.startsWith('d') && d.size() >= 3) return ReadPoint(quint8(d[1]), quint8(d[2]));
  return std::nullopt;
}

std::optional<QByteArray> SimulatedConfigPanel::Outputs78(const QByteArray& d) {
  if (d == "C") {
    Clears.append({0x4E, 'C'});
    Outputs.clear();
    return kOk;
  }
  if (d.startsWith('U') && d.size() >= 13) {
    Outputs[Word(d, 1)] = d.left(13);
    return kOk;
  }
  if (d.startsWith('d') && d.size() >= 3) {
    const int n = Word(d, 1);
    if (n == 0) {
      // Driver 0 asks for the last driver: LastOutputDriver when it is set, otherwise the highest
      // written number, or 0. So 300 answers 'd', 0x2C, 0x01.
      const int last = LastOutputDriver >= 0 ? LastOutputDriver : (Outputs.isEmpty() ? 0 : Outputs.lastKey());
      return QByteArray("d") + char(last & 0xFF) + char(last >> 8);
    }
    QByteArray r = Outputs.value(n);
    if (r.isEmpty()) {
      r = QByteArray(13, '\0');  // a record not in use: flags 0
      r[1] = char(n & 0xFF);
      r[2] = char(n >> 8);
    }
    r[0] = 'd';
    return r;
  }
  return std::nullopt;
}

// Clears, Mismatch and FamilyBits stay as they are, and PatternTable keeps its size.
void SimulatedConfigPanel::ForgetWrittenRecords() {
  Points.clear();
  Outputs.clear();
  PatternTable.fill('\0');
  ZoneTexts.clear();
  Logic.clear();
  Name.clear();
  Service.clear();
}

std::optional<QByteArray> SimulatedConfigPanel::Patterns80(const QByteArray& d) {
  if (d == "C") {
    Clears.append({0x50, 'C'});
    PatternTable.fill('\0');
    return kOk;
  }
  if (d.startsWith('U') && d.size() >= 4) {
    const int index = Word(d, 1);
    const int n = quint8(d[3]);
    // Entries cut short by the data's end, or outside 1..PATTERN_TABLE, are skipped: index 10 with
    // three entries fills offsets 45, 50 and 55.
    for (int i = 0; i < n && 4 + i * 5 + 5 <= d.size(); ++i) {
      const int slot = index + i;
      if (slot >= 1 && slot <= PATTERN_TABLE) PatternTable.replace((slot - 1) * 5, 5, d.mid(4 + i * 5, 5));
    }
    return kOk;
  }
  if (d.startsWith('d') && d.size() >= 3) {
    const int index = Word(d, 1);
    QByteArray r = QByteArray("d") + d[1] + d[2];
    QByteArray entries;
    int n = 0;
    // The read stops at the table's end or at PatternEntriesPerReply; index 0 returns a count of
    // 0.
    for (int slot = index; slot >= 1 && slot <= PATTERN_TABLE && n < PatternEntriesPerReply; ++slot, ++n)
      entries += PatternTable.mid((slot - 1) * 5, 5);
    r += char(n);
    r += entries;
    return r;
  }
  return std::nullopt;
}

std::optional<QByteArray> SimulatedConfigPanel::Zones76(const QByteArray& d) {
  // Any data starting with 'C' clears, not only exactly "C".
  if (d.startsWith('C')) {
    Clears.append({0x4C, 'C'});
    ZoneTexts.clear();
    return kOk;
  }
  if (d.startsWith('U') && d.size() >= 22) {
    ZoneTexts[quint8(d[1])] = d.mid(2, 20);
    return kOk;
  }
  if (d.startsWith('d') && d.size() >= 2) {
    const int zone = quint8(d[1]);
    // An unwritten zone reads as 20 spaces.
    return QByteArray("d") + char(zone) + ZoneTexts.value(zone, QByteArray(20, ' '));
  }
  return std::nullopt;
}

std::optional<QByteArray> SimulatedConfigPanel::Logic84(const QByteArray& d) {
  if (d == "C") {
    Clears.append({0x54, 'C'});
    Logic.clear();
    return kOk;
  }
  if (d.startsWith('U') && d.size() >= 8) {
    Logic[quint8(d[1])] = d.mid(2);  // Logic, 0, delay, effect, causes
    return kOk;
  }
  if (d.startsWith('d') && d.size() >= 2) {
    // The read layout: "d", Logic, 0, delay, effect, causes (one byte earlier than the write).
    const QByteArray body = Logic.value(quint8(d[1]), QByteArray(26, '\0'));
    // Pads to 27 bytes but never truncates, so a longer stored body gives a longer reply.
    return (QByteArray("d") + body).leftJustified(27, '\0');
  }
  return std::nullopt;
}

std::optional<QByteArray> SimulatedConfigPanel::Name102(const QByteArray& d) {
  if (d.startsWith('U') && d.size() >= 41) {
    Name = d.mid(1, 20);
    Service = d.mid(21, 20);
    return kOk;
  }
  // Fixed pads both fields, so an unwritten name reads as 40 spaces after 'd'.
  if (d == "d") return QByteArray("d") + Fixed(Name, 20) + Fixed(Service, 20);
  return std::nullopt;
}

QStringList SimulatedConfigPanel::RequestSummary() const {
  QStringList out;
  QString last;
  int run = 0;
  auto flush = [&] {
    if (run) out << (run > 1 ? QStringLiteral("%1*%2").arg(last).arg(run) : last);
  };
  for (const Frame& f : Received()) {
    QString entry = QString::number(f.command, 16).toUpper();
    // 0x2C and 0x20 entries carry no data letter. Runs merge, so three point writes and a read
    // give "52U*3", "52d".
    if (f.command != 0x2C && f.command != 0x20 && !f.data.isEmpty()) entry += QChar::fromLatin1(f.data[0]);
    if (entry == last) {
      ++run;
      continue;
    }
    flush();
    last = entry;
    run = 1;
  }
  flush();
  return out;
}

// Counts received frames with this command whose first data byte is `first`.
int SimulatedConfigPanel::CountRequests(quint8 command, char first) const {
  int n = 0;
  for (const Frame& f : Received())
    if (f.command == command && !f.data.isEmpty() && f.data[0] == first) ++n;
  return n;
}
