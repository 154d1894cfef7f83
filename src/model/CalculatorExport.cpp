/*
 * Counts a panel's devices per loop and device reference (DBRef) and turns the counts into the XML
 * text for the battery calculator. CalculatorCatalogueFromTables supplies the display text and
 * base-sounder lookups. CountCalculatorDevices walks every loop and address slot and fills a
 * TCalculatorCounts map keyed by loop and DBRef. CalculatorXml then reads that map back loop by
 * loop, so the counts must be complete before the XML is built. WriteCalculatorFile hands the
 * finished bytes to SaveFileWhole.
 */
#include "CalculatorExport.h"

#include "WholeFileSave.h"

#include <memory>

#include "DeviceCapabilities.h"
#include "WorkingTableAccess.h"
#include "Constants.h"
#include "classTPanel.h"

namespace {

constexpr uint8_t kApollo = 0;
constexpr uint8_t kHochiki = 2;

// An attribute value in single quotes: the five characters XML gives a meaning.
QByteArray AttributeText(const AnsiString& latin1) {
  // The Latin-1 text is escaped as Unicode and then encoded as UTF-8, so a byte above 0x7F such as
  // 0xE9 ends up as the two bytes C3 A9.
  QString text = QString::fromLatin1(latin1);
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '\'': out += QLatin1String("&apos;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      default: out += c;
    }
  }
  return out.toUtf8();
}

QByteArray Number(qint64 n) { return QByteArray::number(n); }

}  // namespace

void TCalculatorCounts::CountCalculatorDevice(int loop, uint32_t dbref, const AnsiString& text) {
  // try_emplace inserts with Qty 0 only when the key is new, so the increment below gives a new
  // row Qty 1. The text of the first call is kept, and the texts of later calls are ignored.
  auto [it, added] = rows_.try_emplace({loop, dbref}, TCalculatorCount{loop, dbref, text, 0});
  ++it->second.Qty;
}

QList<TCalculatorCount> TCalculatorCounts::RowsOfLoop(int loop) const {
  QList<TCalculatorCount> rows;
  // The map is ordered by loop, then DBRef. DBRef 0 is the smallest key of a loop, so the search
  // starts at that loop's first row and stops at the first row of another loop; a loop with no
  // rows gives an empty list.
  for (auto it = rows_.lower_bound({loop, 0}); it != rows_.end() && it->first.first == loop; ++it)
    rows.append(it->second);
  return rows;
}

TCalculatorCatalogue CalculatorCatalogueFromTables(uint8_t protocol, uint8_t variant) {
  // The list is shared by both lookups and lives as long as any copy of the returned catalogue.
  auto types = std::make_shared<TDeviceTypeList>();
  types->Fill(SupportedDevicesTable(), protocol, variant);
  return {[types](uint32_t dbref) { return types->Lookup(dbref).DisplayText; },
          [types](uint32_t dbref) { return types->Lookup(dbref).BSFitted; }};
}

TCalculatorCounts CountCalculatorDevices(const TLYPanel& panel, const TCalculatorCatalogue& catalogue) {
  TCalculatorCounts counts;
  const TLoops& loops = panel.Loops;
  // Loops and address slots are numbered from 1.
  for (int n = 1; n <= loops.Count(); ++n) {
    const TLoop* loop = loops.Item(n);
    for (int a = 1; a <= loop->Slots.Count(); ++a) {
      const TAddressSlot* slot = loop->Item(a);
      // An expanded device counts once: its further addresses hold the marker.
      if (slot->DBRef == 0 || slot->DBRef == TDevice::EXPANDED_SLOT) continue;
      counts.CountCalculatorDevice(n, slot->DBRef, catalogue.DisplayText(slot->DBRef));
      // On these loops each device whose type is BSFitted adds one more row at
      // ApolloBaseSounderDBRef, under the fixed ancillary name rather than a catalogue text.
      if (loops.Protocol == kApollo) {
        if (catalogue.BSFitted(slot->DBRef))
          counts.CountCalculatorDevice(n, ApolloBaseSounderDBRef, AncillaryBaseSounderName);
      } else if (loops.Protocol == kHochiki && slot->BaseSounder) {
        const int outputs = slot->OutputPoints.Count();
        // With BaseType 2 the sounder needs at least two outputs; with fewer, no sounder row is
        // added.
        if (slot->BaseType == 2 && outputs < 2) continue;
        // Without an output there is no sounder volume to name the sounder by.
        if (outputs == 0) continue;
        // The last output's Level is added to the base reference, so a Level of 3 counts the row
        // 0x08009780 + 3.
        const uint32_t sounder = HochikiBaseSounderDBRef + slot->OutputPoints.Item(outputs)->Level;
        counts.CountCalculatorDevice(n, sounder, catalogue.DisplayText(sounder));
      }
    }
  }
  return counts;
}

QByteArray CalculatorXml(const TLYPanel& panel, const TCalculatorCounts& counts) {
  const auto& s = panel.Settings;
  const TLoops& loops = panel.Loops;
  QByteArray xml;
  auto line = [&xml](const QByteArray& text) { xml += text + "\r\n"; };
  line("<?xml version='1.0'?>");
  line("<dry>");
  line("  <file version='1.0' language='0'/>");
  line("  <panel>");
  line("    <general project='" + AttributeText(s.ProjectNumber) + "' name='" + AttributeText(s.ProjectName) +
       "' servicephoneno='" + AttributeText(s.ServicePhoneNo) + "' location='" +
       AttributeText(s.SiteLocation) + "'/>");
  // The protocol attribute is the sum of protocol and variant: protocol 2 with variant 1 writes 3.
  line("    <settings source='LY-KV' panel='1' protocol='" + Number(loops.Protocol + loops.Variant) +
       "' numofloops='" + Number(loops.Count()) + "' BrennicSupport='1'/>");
  line("    <loopdata>");
  for (int n = 1; n <= loops.Count(); ++n) {
    line("      <loop id='" + Number(n) + "'>");
    // Every loop from 1 to the count gets a loop element, even when it has no rows. DeviceText is
    // not written.
    for (const TCalculatorCount& row : counts.RowsOfLoop(n))
      line("        <device dbref='" + Number(row.DBRef) + "' qty='" + Number(row.Qty) + "'/>");
    line("      </loop>");
  }
  line("    </loopdata>");
  line("  </panel>");
  line("</dry>");
  return xml;
}

bool WriteCalculatorFile(const QString& path, const QByteArray& xml, QString& error) {
  return SaveFileWhole(path, xml, error);
}
