#pragma once
// The export for the sibling battery-calculation tool: the devices of every loop
// counted per device type, written with a few general settings into the XML file
// "LY-DRY-Export.dry" in the calculator's folder. Nothing reads the file back.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "AnsiString.h"

class TLYPanel;

inline constexpr const char* CalculatorExportFileName = "LY-DRY-Export.dry";

// One counted device type of one loop.
struct TCalculatorCount {
  int Loop = 0;
  uint32_t DBRef = 0;
  AnsiString DeviceText;  // the type's display text; kept, not exported
  int Qty = 0;
};

// The counts, keyed and ordered by loop and DBRef.
class TCalculatorCounts {
 public:
  // Adds one to the row of that loop and DBRef, or appends it with Qty 1.
  void CountCalculatorDevice(int loop, uint32_t dbref, const AnsiString& text);
  // The rows of one loop in ascending DBRef order.
  QList<TCalculatorCount> RowsOfLoop(int loop) const;
  int Count() const { return static_cast<int>(rows_.size()); }

 private:
  std::map<std::pair<int, uint32_t>, TCalculatorCount> rows_;
};

// What the export needs of the device catalogue.
struct TCalculatorCatalogue {
  std::function<AnsiString(uint32_t dbref)> DisplayText;
  // The catalogue's "BSFitted": an Apollo type that carries an ancillary base sounder.
  std::function<bool(uint32_t dbref)> BSFitted;
};
// The device types of the working table "SupportedDevices" for one loop protocol and
// variant, as the loop editor lists them.
TCalculatorCatalogue CalculatorCatalogueFromTables(uint8_t protocol, uint8_t variant);

// The rows an Apollo and a Hochiki base sounder are counted as.
inline constexpr uint32_t ApolloBaseSounderDBRef = 32894;       // 0x807E
inline constexpr uint32_t HochikiBaseSounderDBRef = 0x08009780;  // plus the sounder's volume

// Counts every device of loops 1 to the loop count (the peripheral loop is not
// exported), and the extra row of an ancillary base sounder on Apollo and Hochiki
// loops. A Hochiki base sounder whose device has no output to give its volume
// adds no extra row.
TCalculatorCounts CountCalculatorDevices(const TLYPanel& panel, const TCalculatorCatalogue& catalogue);

// The XML file, every line ended by CR LF. The texts are escaped for their
// attributes and written as UTF-8, the encoding an XML file without a declared
// encoding is read in.
QByteArray CalculatorXml(const TLYPanel& panel, const TCalculatorCounts& counts);

// Writes the file in place of an old one; false with the reason in `error`.
bool WriteCalculatorFile(const QString& path, const QByteArray& xml, QString& error);
