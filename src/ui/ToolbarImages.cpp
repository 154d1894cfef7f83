#include "ToolbarImages.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace {
struct Tile {
  const char* glyph;
  QRgb colour;
};

// Indexes as the menus and buttons use them: 0 new, 1 open, 2 save, 3 print, 4 preview,
// 5-7 cut/copy/paste, 8-12 loops 1-5, 13 configure panel, 14 configure PC, 16 diagnostics,
// 17 manual, 18 event log, 19 general options, 20 event logic, 21 peripherals,
// 23 outputs, 24 ringing patterns, 33 zone text, 35 comms setup, 36 remote connection,
// 37 retrieve text.
constexpr std::array<Tile, ToolbarImages::Count> kTiles{{
    {"N", 0xff2e7d32}, {"O", 0xffef6c00}, {"S", 0xff1565c0}, {"P", 0xff455a64},
    {"Pv", 0xff546e7a}, {"X", 0xffc62828}, {"C", 0xff6a1b9a}, {"V", 0xff00838f},
    {"L1", 0xff283593}, {"L2", 0xff283593}, {"L3", 0xff283593}, {"L4", 0xff283593},
    {"L5", 0xff283593}, {"\xe2\x86\x92P", 0xffad1457}, {"\xe2\x86\x90" "C", 0xffad1457},
    {"", 0xff9e9e9e}, {"D", 0xffd84315}, {"?", 0xff0277bd}, {"EL", 0xff5d4037},
    {"G", 0xff37474f}, {"&&", 0xff4e342e}, {"PL", 0xff1a237e}, {"", 0xff9e9e9e},
    {"Op", 0xff00695c}, {"RP", 0xff827717}, {"", 0xff9e9e9e}, {"", 0xff9e9e9e},
    {"", 0xff9e9e9e}, {"", 0xff9e9e9e}, {"", 0xff9e9e9e}, {"", 0xff9e9e9e},
    {"", 0xff9e9e9e}, {"", 0xff9e9e9e}, {"Z", 0xff2e7d32}, {"", 0xff9e9e9e},
    {"Se", 0xff424242}, {"\xe2\x98\x8e", 0xff1b5e20}, {"T", 0xff6d4c41},
}};

QIcon Draw(const Tile& t) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(t.colour));
  p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(QString::fromUtf8(t.glyph).size() > 1 ? 10 : 13);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QString::fromUtf8(t.glyph).replace("&&", "&"));
  return QIcon(pm);
}
}  // namespace

namespace ToolbarImages {
QIcon Image(int index) {
  if (index < 0 || index >= Count) return QIcon();
  static std::array<QIcon, Count> cache;
  if (cache[index].isNull()) cache[index] = Draw(kTiles[index]);
  return cache[index];
}
}  // namespace ToolbarImages
