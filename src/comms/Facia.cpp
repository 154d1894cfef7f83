#include "Facia.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

namespace {
// Colours as the panel maker's forms give them: 0x00BBGGRR.
constexpr TColour Bgr(quint32 v) { return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF); }
QColor Q(TColour c) { return QColor::fromRgb(QRgb(0xFF000000u | c)); }

constexpr TColour kLightGrey = Bgr(15198183), kDarkGrey = Bgr(5529447), kOutline = 0x606060, kDarkRed = 0x800000,
                  kBlueLine = 0x0000C0, kBrennicFill = Bgr(10266962), kBrennicLine = Bgr(9266180), kDarkBlue = 0x000080,
                  kPellowBlue = Bgr(7420672), kPellowRed = Bgr(3215542), kRed = 0xFF0000, kYellow = 0xFFFF00,
                  kLime = 0x00FF00, kOrange = 0xFFA500;

// Fonts of the look: fixed texts and captions, and the words and letters on the keys.
constexpr int kTextPixels = 9, kKeyPixels = 8;

// A plain text in the look's small font, exactly as large as its text.
QLabel* FixedText(const QString& text, QWidget* parent, int pixels, const QColor& ink = QColor()) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  f.setPixelSize(pixels);
  label->setFont(f);
  if (ink.isValid()) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ink);
    label->setPalette(p);
  }
  label->adjustSize();
  return label;
}

// A fixed text placed from the top of its rectangle at its left, centre or right.
void PlaceText(QLabel* label, const QRect& rect, Qt::Alignment align) {
  int x = rect.left();
  if (align & Qt::AlignHCenter) x = rect.left() + (rect.width() - label->width()) / 2;
  if (align & Qt::AlignRight) x = rect.right() + 1 - label->width();
  label->move(x, rect.top());
}

// The small pictures on keys, drawn in the key's ink.
QPixmap KeyPicture(TKeyPicture picture, QSize size, const QColor& ink) {
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const int side = std::min(size.width(), size.height()) - 6;
  const QRectF r(QPointF((size.width() - side) / 2.0, (size.height() - side) / 2.0), QSizeF(side, side));
  const QPointF c = r.center();
  const qreal h = side / 2.0;
  auto bell = [&] {
    QPainterPath path;
    path.moveTo(c.x() - h * 0.7, c.y() + h * 0.5);
    path.quadTo(c.x() - h * 0.6, c.y() - h * 0.9, c.x(), c.y() - h * 0.9);
    path.quadTo(c.x() + h * 0.6, c.y() - h * 0.9, c.x() + h * 0.7, c.y() + h * 0.5);
    path.closeSubpath();
    p.drawPath(path);
    p.drawEllipse(QPointF(c.x(), c.y() + h * 0.75), h * 0.15, h * 0.15);
  };
  switch (picture) {
    case TKeyPicture::None: break;
    case TKeyPicture::Shift:  // a hollow arrow upwards
      p.drawPolygon(QPolygonF({QPointF(c.x(), r.top()), QPointF(r.right(), c.y()), QPointF(c.x() + h * 0.4, c.y()),
                               QPointF(c.x() + h * 0.4, r.bottom()), QPointF(c.x() - h * 0.4, r.bottom()),
                               QPointF(c.x() - h * 0.4, c.y()), QPointF(r.left(), c.y())}));
      break;
    case TKeyPicture::Change:  // arrows both ways
      p.drawLine(QPointF(r.left(), c.y() - h * 0.35), QPointF(r.right(), c.y() - h * 0.35));
      p.drawLine(QPointF(r.right(), c.y() - h * 0.35), QPointF(r.right() - h * 0.4, c.y() - h * 0.75));
      p.drawLine(QPointF(r.left(), c.y() + h * 0.35), QPointF(r.right(), c.y() + h * 0.35));
      p.drawLine(QPointF(r.left(), c.y() + h * 0.35), QPointF(r.left() + h * 0.4, c.y() + h * 0.75));
      break;
    case TKeyPicture::Enter:  // down and back to the left
      p.drawPolyline(QPolygonF({QPointF(r.right(), r.top()), QPointF(r.right(), c.y() + h * 0.3),
                                QPointF(r.left(), c.y() + h * 0.3)}));
      p.drawPolyline(QPolygonF({QPointF(r.left() + h * 0.5, c.y() - h * 0.2), QPointF(r.left(), c.y() + h * 0.3),
                                QPointF(r.left() + h * 0.5, c.y() + h * 0.8)}));
      break;
    case TKeyPicture::No:
      p.drawLine(r.topLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomLeft());
      break;
    case TKeyPicture::Yes:
      p.drawPolyline(QPolygonF({QPointF(r.left(), c.y()), QPointF(c.x() - h * 0.3, r.bottom()), QPointF(r.right(), r.top())}));
      break;
    case TKeyPicture::Evac:  // a bell that rings
      bell();
      p.drawArc(r.adjusted(-2, -2, 2, 2), 30 * 16, 40 * 16);
      p.drawArc(r.adjusted(-2, -2, 2, 2), 110 * 16, 40 * 16);
      break;
    case TKeyPicture::Silence:  // a bell struck through
      bell();
      p.drawLine(r.topLeft(), r.bottomRight());
      break;
    case TKeyPicture::Mute:  // a loudspeaker struck through
      p.drawPolygon(QPolygonF({QPointF(r.left(), c.y() - h * 0.3), QPointF(c.x() - h * 0.3, c.y() - h * 0.3),
                               QPointF(c.x() + h * 0.3, r.top()), QPointF(c.x() + h * 0.3, r.bottom()),
                               QPointF(c.x() - h * 0.3, c.y() + h * 0.3), QPointF(r.left(), c.y() + h * 0.3)}));
      p.drawLine(QPointF(r.right(), r.top()), QPointF(r.left(), r.bottom()));
      break;
    case TKeyPicture::Reset:  // a circle that starts again
      p.drawArc(r, 60 * 16, 300 * 16);
      p.drawLine(QPointF(c.x() + h * 0.5, r.top() + h * 0.13), QPointF(c.x() + h * 0.5, r.top() - 1));
      p.drawLine(QPointF(c.x() + h * 0.5, r.top() + h * 0.13), QPointF(c.x() + h * 0.1, r.top() + h * 0.3));
      break;
    case TKeyPicture::Accept:  // a tick in a box
      p.drawRect(r);
      p.drawPolyline(QPolygonF({QPointF(r.left() + h * 0.3, c.y()), QPointF(c.x() - h * 0.1, r.bottom() - h * 0.3),
                                QPointF(r.right() - h * 0.3, r.top() + h * 0.3)}));
      break;
  }
  return pm;
}

// The shape of a lit light by status bit (bit 5 has none).
const char* const kLightNames[8] = {"AckLED", "SilenceLED", "DisableLED", "FireLED", "FaultLED", nullptr, "TestLED", "DelayLED"};

int LightBit(const char* name) {
  for (int b = 0; b < 8; ++b)
    if (kLightNames[b] && qstrcmp(kLightNames[b], name) == 0) return b;
  return -1;
}

const char* const kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The lights in the order of the captions: FIRE, FAULT, ACK, DISABLE, TEST, DELAY, SILENCED.
std::vector<TFaciaLightDesc> Lights(const QStringList& captions, const std::array<QRect, 7>& rects) {
  static const char* names[7] = {"FireLED", "FaultLED", "AckLED", "DisableLED", "TestLED", "DelayLED", "SilenceLED"};
  static const TColour colours[7] = {kRed, kOrange, kLime, kOrange, kOrange, kOrange, kYellow};
  std::vector<TFaciaLightDesc> out;
  for (int i = 0; i < 7; ++i) out.push_back({names[i], rects[i], colours[i], captions.value(i)});
  return out;
}

TFaciaLayout NewTovan() {
  TFaciaLayout l{"NewTovanFacia", 0x3A4A5A, QRect(100, 20, 296, 44), true, {}, {}, {}};
  // Keypad of three columns: 0 1 2 / 3 4 5 / 6 7 8 / 9 > < / Shift Change / Enter No Yes.
  const quint8 pad[6][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {16, 12, 255}, {15, 14, 13}};
  const char* signs[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ">", "<"};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 3; ++c) {
      const quint8 t = pad[r][c];
      if (t == 255) continue;
      TFaciaKeyDesc key{t, QRect(170 + c * 40, 80 + r * 32, 24, 24), kLightGrey, kOutline};
      if (t <= 11) key.caption = QString::fromLatin1(signs[t]);
      // Keys 0 to 11 and Change carry a dark letter of A to M and a blue one of N to Z.
      const int letter = t <= 11 ? t : t == FaciaKey::Change ? 12 : -1;
      if (letter >= 0) {
        key.darkLetter = QChar(kLetters[letter]);
        key.blueLetter = QChar(kLetters[letter + 13]);
      }
      key.picture = t == FaciaKey::Shift    ? TKeyPicture::Shift
                    : t == FaciaKey::Change ? TKeyPicture::Change
                    : t == FaciaKey::Enter  ? TKeyPicture::Enter
                    : t == FaciaKey::No     ? TKeyPicture::No
                    : t == FaciaKey::Yes    ? TKeyPicture::Yes
                                            : TKeyPicture::None;
      l.keys.push_back(key);
    }
  l.keys.push_back({FaciaKey::Shift2, QRect(250, 240, 24, 24), kLightGrey, kOutline, QString(), false});
  const char* controls[5] = {"Sound Alarms", "Silence / Resound", "Mute Buzzer", "Accept", "System Reset"};
  for (int i = 0; i < 5; ++i) {
    const quint8 t = quint8(FaciaKey::Evac + i);
    const bool alarm = i < 2;
    l.keys.push_back({t, QRect(300, 80 + i * 36, 24, 24), alarm ? kDarkGrey : kLightGrey, alarm ? kDarkRed : kBlueLine});
    l.texts.push_back({QString::fromLatin1(controls[i]), QRect(330, 86 + i * 36, 115, 12)});
  }
  std::array<QRect, 7> rects;
  for (int i = 0; i < 7; ++i) rects[i] = QRect(12, 80 + i * 26, i == 0 ? 24 : 12, 12);
  l.lights = Lights({"FIRE", "FAULT", "Acknowledgement", "Disablement", "Test", "Delayed Mode", "Alarms Silenced"}, rects);
  return l;
}

TFaciaLayout OldTovan() {
  TFaciaLayout l{"OldTovanFacia", 0x505860, QRect(140, 12, 296, 44), false, {}, {}, {}};
  // One row of small keys, letters A to M printed under them, and under the letters the
  // bar that carries N to Z: the second Shift key.
  const char* signs[13] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ">", "<", "Change"};
  constexpr int left = 176, pitch = 20, row = 82;
  for (int i = 0; i <= 12; ++i) {
    l.keys.push_back({quint8(i), QRect(left + i * pitch, row, 18, 18), kLightGrey, kOutline,
                      QString::fromLatin1(signs[i])});
    l.texts.push_back({QString(QChar(kLetters[i])), QRect(left + i * pitch, row + 20, 18, 12), Qt::AlignHCenter});
  }
  QString second;
  for (int i = 13; i < 26; ++i) second += QChar(kLetters[i]) + QStringLiteral("    ");
  l.keys.push_back({FaciaKey::Shift2, QRect(left, row + 34, 12 * pitch + 18, 12), kLightGrey, kOutline, second.trimmed()});
  l.keys.push_back({FaciaKey::Enter, QRect(190, 146, 18, 18), kLightGrey, kOutline, "Enter"});
  l.keys.push_back({FaciaKey::No, QRect(234, 146, 18, 18), kLightGrey, kOutline, "No"});
  l.keys.push_back({FaciaKey::Yes, QRect(278, 146, 18, 18), kLightGrey, kOutline, "Yes"});
  l.keys.push_back({FaciaKey::Shift, QRect(10, 240, 40, 18), kDarkGrey, kOutline, "Shift"});
  // The control keys in a column at the right, their captions before them.
  const char* controls[4] = {"Sound Alarms", "Silence / Resound", "Mute / Accept", "System Reset"};
  const quint8 tags[4] = {FaciaKey::Evac, FaciaKey::Silence, FaciaKey::Mute, FaciaKey::Reset};
  for (int i = 0; i < 4; ++i) {
    const int y = 176 + i * 26;
    l.keys.push_back({tags[i], QRect(416, y, 18, 18), i < 2 ? kDarkGrey : kLightGrey, i < 2 ? kRed : kDarkBlue});
    l.texts.push_back({QString::fromLatin1(controls[i]), QRect(300, y + 3, 110, 12), Qt::AlignRight});
  }
  // Left column: FIRE (a tall light), Fault, Accepted; right column: Test, Delayed Mode,
  // Disablement, Alarms Silenced.
  std::array<QRect, 7> rects = {QRect(10, 70, 12, 48),  QRect(10, 128, 12, 12), QRect(10, 148, 12, 12),
                                QRect(72, 110, 12, 12), QRect(72, 70, 12, 12),  QRect(72, 90, 12, 12),
                                QRect(72, 130, 12, 12)};
  l.lights = Lights({"FIRE", "Fault", "Accepted", "Disablement", "Test", "Delayed Mode", "Alarms Silenced"}, rects);
  return l;
}

TFaciaLayout Brennic(bool newer) {
  TFaciaLayout l{newer ? "NewBrennicFacia" : "OldBrennicFacia", 0xD8D0C0, QRect(140, 14, 296, 44), false, {}, {}, {}};
  // Digits in three rows: 0-3, 4-7, then 8 9 > <.
  const char* signs[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ">", "<"};
  for (int i = 0; i < 12; ++i)
    l.keys.push_back({quint8(i), QRect(250 + (i % 4) * 34, 76 + (i / 4) * 34, 29, 29), kBrennicFill, kBrennicLine,
                      QString::fromLatin1(signs[i])});
  l.keys.push_back({FaciaKey::Shift, QRect(392, 76, 44, 29), kBrennicFill, kBrennicLine, newer ? "F1" : "SHIFT 1"});
  l.keys.push_back({FaciaKey::Change, QRect(392, 110, 44, 29), kBrennicFill, kBrennicLine, newer ? "F3" : "CHANGE"});
  // The newer front has no second Shift key to press: hidden, with its caption.
  l.keys.push_back({FaciaKey::Shift2, QRect(392, 144, 44, 29), kBrennicFill, kBrennicLine, newer ? "F2" : "SHIFT 2",
                    !newer});
  // Control keys 29 x 31 in two rows, carrying pictures: Silence, Evac, No, Yes / Reset,
  // Mute, Accept, Enter.
  const quint8 row1[4] = {FaciaKey::Silence, FaciaKey::Evac, FaciaKey::No, FaciaKey::Yes};
  const quint8 row2[4] = {FaciaKey::Reset, FaciaKey::Mute, FaciaKey::Accept, FaciaKey::Enter};
  const TKeyPicture pic1[4] = {TKeyPicture::Silence, TKeyPicture::Evac, TKeyPicture::No, TKeyPicture::Yes};
  const TKeyPicture pic2[4] = {TKeyPicture::Reset, TKeyPicture::Mute, TKeyPicture::Accept, TKeyPicture::Enter};
  for (int i = 0; i < 4; ++i) {
    const bool control1 = i < 2;
    TFaciaKeyDesc key1{row1[i], QRect(14 + i * 36, 76, 29, 31), control1 ? kDarkBlue : kBrennicFill,
                       control1 ? kDarkRed : kBrennicLine};
    key1.picture = pic1[i];
    l.keys.push_back(key1);
    if (!newer && row2[i] == FaciaKey::Accept) continue;
    const bool control2 = i < 3;
    const int w = (!newer && row2[i] == FaciaKey::Enter) ? 65 : 29;
    const int x = (!newer && row2[i] == FaciaKey::Enter) ? 14 + 2 * 36 : 14 + i * 36;
    TFaciaKeyDesc key2{row2[i], QRect(x, 114, w, 31), control2 ? kDarkBlue : kBrennicFill,
                       control2 ? kDarkRed : kBrennicLine};
    key2.picture = pic2[i];
    l.keys.push_back(key2);
  }
  std::array<QRect, 7> rects;
  for (int i = 0; i < 7; ++i) rects[i] = QRect(14 + i * 62, 236, i == 0 ? 24 : 12, 12);
  l.lights = Lights({"FIRE", "FAULT", "ACK'D", "DISABLE", "TEST", "DELAYED\nMODE", "ALARMS\nSILENCED"}, rects);
  QStringList notes = {"To Reset Panel After Alarm :", "1. Silence Sounders", "2. Mute Panel", "3. System Reset"};
  if (newer) notes << "Acknowledge Stage 1 Alarm";
  notes << "To initiate Manual Evac. Press Evac.";
  for (int i = 0; i < notes.size(); ++i) l.texts.push_back({notes[i], QRect(14, 152 + i * 13, 230, 13)});
  return l;
}

TFaciaLayout Pellow(bool newer) {
  TFaciaLayout l{newer ? "NewPellowFacia" : "OldPellowFacia", 0xE0E0E0, QRect(80, 8, 296, 44), false, {}, {}, {}};
  // One row: SHIFT, 0 to 9, >, <, Change; letters A to M under them. A word that does
  // not fit on its key is printed over it.
  l.keys.push_back({FaciaKey::Shift, QRect(8, 66, 22, 22), kLightGrey, kOutline, "SHIFT"});
  const char* signs[13] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ">", "<", "Change"};
  for (int i = 0; i <= 12; ++i) {
    l.keys.push_back({quint8(i), QRect(34 + i * 26, 66, 22, 22), kLightGrey, kOutline, QString::fromLatin1(signs[i])});
    l.texts.push_back({QString(QChar(kLetters[i])), QRect(34 + i * 26, 90, 22, 12), Qt::AlignHCenter});
  }
  QString second;
  for (int i = 13; i < 26; ++i) second += QChar(kLetters[i]) + QStringLiteral("     ");
  // The long bar under the row carries N to Z: the second Shift key (mouse-dead on the older look).
  l.keys.push_back({FaciaKey::Shift2, QRect(34, 104, 334, 12), kLightGrey, kOutline, second.trimmed(), true, newer});
  l.keys.push_back({FaciaKey::Enter, QRect(400, 66, 22, 22), kLightGrey, kOutline, "ENTER"});
  l.keys.push_back({FaciaKey::No, QRect(378, 92, 22, 22), kLightGrey, kOutline, "NO"});
  l.keys.push_back({FaciaKey::Yes, QRect(404, 92, 22, 22), kLightGrey, kOutline, "YES"});
  l.texts.push_back({"Letters  Numbers  Keyword", QRect(300, 120, 146, 12), Qt::AlignRight});
  l.keys.push_back({FaciaKey::Reset, QRect(14, 130, 40, 26), kPellowBlue, kOutline, "System\nReset"});
  l.keys.push_back({FaciaKey::Mute, QRect(60, 130, 40, 26), kPellowBlue, kOutline, newer ? "Mute\nBuzzer" : "Mute\nAccept"});
  if (newer) l.keys.push_back({FaciaKey::Accept, QRect(106, 130, 40, 26), kPellowBlue, kOutline, "Accept"});
  l.keys.push_back({FaciaKey::Silence, QRect(152, 130, 40, 26), kPellowRed, kOutline, "Silence\nResound"});
  l.keys.push_back({FaciaKey::Evac, QRect(198, 130, 40, 26), kPellowRed, kOutline, "Sound"});
  l.texts.push_back({"Alarm", QRect(198, 158, 40, 12), Qt::AlignHCenter});
  std::array<QRect, 7> rects;
  for (int i = 0; i < 7; ++i) rects[i] = QRect(14 + i * 62, 250, i == 0 ? 24 : 12, 12);
  l.lights = Lights({"Fire", "Fault", newer ? "Ack'd" : "Accepted", "Disabled", "Test", "Delayed\nMode",
                     "Sounders\nSilenced"}, rects);
  const QStringList notes = {"To reset the panel after a fire alarm :",
                             "Press the \"Silence & Resound\" key then",
                             "press the \"System Reset\" key.",
                             "To reset the panel after a fault:",
                             newer ? "Press the \"Mute Buzzer\" key then" : "Press the \"Mute & Accept\" key then",
                             "press the \"System Reset\" key."};
  for (int i = 0; i < notes.size(); ++i) l.texts.push_back({notes[i], QRect(250, 140 + i * 15, 196, 14)});
  return l;
}

// What a key is called for screen readers, by facia key index: what it does, whatever
// picture, sign or word a look puts on it.
QString KeyAccessibleName(quint8 tag, bool ownAcceptKey) {
  static const char* names[FaciaKey::COUNT] = {
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Right", "Left", "Change", "Yes", "No", "Enter", "Shift",
      "Shift 2", "Sound Alarms", "Silence / Resound", "Mute", "Accept", "System Reset"};
  if (tag >= FaciaKey::COUNT) return QString();
  // Without an Accept key of its own, a look's Mute key serves as both.
  if (tag == FaciaKey::Mute && !ownAcceptKey) return QStringLiteral("Mute / Accept");
  return QString::fromLatin1(names[tag]);
}
}  // namespace

const char* KeyShapeName(quint8 tag) {
  static const char* names[FaciaKey::COUNT] = {
      "shp0", "shp1", "shp2", "shp3", "shp4", "shp5", "shp6", "shp7", "shp8", "shp9", "shpRight", "shpLeft",
      "shpChange", "shpYes", "shpNo", "shpEnter", "shpShift", "shpShift2", "shpEvac", "shpSilence", "shpMute",
      "shpAccept", "shpReset"};
  return tag < FaciaKey::COUNT ? names[tag] : "";
}

const TFaciaLayout& FaciaLayout(TFacia look) {
  static const TFaciaLayout layouts[6] = {Pellow(false), Pellow(true), OldTovan(), NewTovan(), Brennic(false), Brennic(true)};
  return layouts[int(look)];
}

namespace {
// A key of the look as the front state sees it.
class TLookKey : public TShape, public TKeyShape {
 public:
  using TShape::TShape;
  TColour Fill() const override { return Brush().rgb() & 0xFFFFFF; }
  void SetFill(TColour colour) override { SetBrush(Q(colour)); }
};

class TLookLight : public TIndicatorLight, public TFrontLight {
 public:
  using TIndicatorLight::TIndicatorLight;
  void SetLit(bool lit) override { SetOn(lit); }
  bool Lit() const override { return IsOn(); }
};

// A display line: the panel's 40 characters as plain text, never markup.
class TLookLine : public QLabel, public TFrontLine {
 public:
  explicit TLookLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Painted with its own (the display's) background, so a changed line repaints that
    // line alone and not the display panel behind it.
    setAutoFillBackground(true);
  }
  void SetLineText(const AnsiString& text) override { setText(ToQString(text)); }
};
}  // namespace

TFaciaLook::TFaciaLook(TFacia look, QWidget* parent) : QFrame(parent), look_(look) {
  const TFaciaLayout& l = FaciaLayout(look);
  setObjectName(QString::fromLatin1(l.objectName));
  setFixedSize(WIDTH, HEIGHT);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Q(l.background));
  setPalette(pal);

  auto* lcd = new QFrame(this);
  lcd->setObjectName("Panel4");
  lcd->setGeometry(l.lcd);
  lcd->setAutoFillBackground(true);
  QPalette lp = lcd->palette();
  lp.setColor(QPalette::Window, Q(kLime));
  lp.setColor(QPalette::WindowText, Qt::black);
  lcd->setPalette(lp);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(11);
  auto* line1 = new TLookLine(lcd);
  auto* line2 = new TLookLine(lcd);
  lblLCDLine1 = line1;
  lblLCDLine2 = line2;
  lblLCDLine1->setObjectName("lblLCDLine1");
  lblLCDLine2->setObjectName("lblLCDLine2");
  lblLCDLine1->setGeometry(5, 6, 286, 16);
  lblLCDLine2->setGeometry(5, 24, 286, 16);
  for (QLabel* line : {lblLCDLine1, lblLCDLine2}) line->setFont(mono);

  // Captions and texts printed on the front: light on a dark front, dark on a light one.
  const QColor print = Q(l.background).lightness() < 110 ? QColor(Qt::white) : QColor(Qt::black);
  for (const TFaciaLightDesc& d : l.lights) {
    auto* light = new TLookLight(Q(d.lit), this);
    light->setObjectName(QString::fromLatin1(d.name));
    light->setGeometry(d.rect);
    const int bit = LightBit(d.name);
    if (bit >= 0) lights_[bit] = light;
    // The caption beside its light, as large as its text: a one-line caption level with
    // the light's middle, two lines from its top.
    QLabel* cap = FixedText(d.caption, this, kTextPixels, print);
    cap->setObjectName(QString::fromLatin1(d.name) + QStringLiteral("Caption"));
    const int y = d.caption.contains(QLatin1Char('\n')) ? d.rect.top() - 2 : d.rect.center().y() - cap->height() / 2;
    cap->move(d.rect.right() + 4, y);
  }
  for (const TFaciaText& t : l.texts) PlaceText(FixedText(t.text, this, kTextPixels, print), t.rect, t.align);
  const bool ownAcceptKey =
      std::any_of(l.keys.begin(), l.keys.end(), [](const TFaciaKeyDesc& d) { return d.tag == FaciaKey::Accept; });
  for (const TFaciaKeyDesc& d : l.keys) {
    auto* key = new TLookKey(this);
    key->setObjectName(QString::fromLatin1(KeyShapeName(d.tag)));
    key->setAccessibleName(KeyAccessibleName(d.tag, ownAcceptKey));
    key->Tag = d.tag;
    key->Rounded = l.rounded;
    key->setGeometry(d.rect);
    key->SetBrush(Q(d.fill));
    key->SetPen(Q(d.outline));
    key->setProperty("NormalColour", QVariant::fromValue(quint32(d.fill)));
    key->setVisible(d.visible);
    if (!d.reacts) key->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QColor ink = Q(d.fill).lightness() < 110 ? QColor(Qt::white) : QColor(Qt::black);  // light on dark keys
    // What lies on a key reacts as the key: the click goes through to the shape.
    auto onKey = [&](QWidget* part, const QRect& area) {
      part->setParent(key);
      part->setGeometry(area);
      part->setProperty("Tag", d.tag);
      part->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    const bool lettered = !d.darkLetter.isEmpty();
    const int top = lettered ? key->height() / 2 : key->height();
    if (d.picture != TKeyPicture::None) {
      auto* pic = new QLabel;
      pic->setObjectName(key->objectName() + QStringLiteral("Picture"));
      pic->setPixmap(KeyPicture(d.picture, QSize(key->width(), top), ink));
      pic->setAccessibleName(key->accessibleName());  // the picture stands for the key's name
      onKey(pic, QRect(0, 0, key->width(), top));
    }
    if (!d.caption.isEmpty()) {
      QLabel* cap = FixedText(d.caption, nullptr, kKeyPixels, ink);
      cap->setAlignment(Qt::AlignCenter);
      if (cap->width() <= key->width() - 2 && cap->height() <= top) {
        onKey(cap, QRect(0, 0, key->width(), top));
      } else {
        // Too long for its key: printed over the key instead, where it does not react.
        QLabel* over = FixedText(d.caption, this, kTextPixels, print);
        over->setObjectName(key->objectName() + QStringLiteral("Caption"));
        PlaceText(over, QRect(d.rect.left(), d.rect.top() - over->height() - 1, d.rect.width(), 0), Qt::AlignHCenter);
        over->setVisible(d.visible);
        delete cap;
      }
    }
    if (lettered) {
      const int half = key->width() / 2;
      QLabel* dark = FixedText(d.darkLetter, nullptr, kKeyPixels, Qt::black);
      QLabel* blue = FixedText(d.blueLetter, nullptr, kKeyPixels, Qt::blue);
      for (QLabel* letter : {dark, blue}) letter->setAlignment(Qt::AlignCenter);
      onKey(dark, QRect(0, top, half, key->height() - top));
      onKey(blue, QRect(half, top, key->width() - half, key->height() - top));
    }
    key->OnMouseDown = [this](TShape* s) { KeyMouseDown(s); };
    key->OnMouseUp = [this](TShape* s, QPoint at) { KeyMouseUp(s, at); };
    shapes_[d.tag] = key;
  }
  // The older looks have no Accept key: Mute serves as both.
  if (!shapes_[FaciaKey::Accept]) shapes_[FaciaKey::Accept] = shapes_[FaciaKey::Mute];
  hide();
}

TShape* TFaciaLook::KeyShape(quint8 tag) const { return tag < FaciaKey::COUNT ? shapes_[tag] : nullptr; }

void TFaciaLook::AttachToPanel(TIPanel& front) {
  front_ = &front;
  front.LCDLine1 = static_cast<TLookLine*>(lblLCDLine1);
  front.LCDLine2 = static_cast<TLookLine*>(lblLCDLine2);
  for (int bit = 0; bit < 8; ++bit) front.Leds[bit] = static_cast<TLookLight*>(lights_[bit]);
  for (int k = 0; k < FaciaKey::COUNT; ++k) {
    TFaciaKey& key = front.Keys[k];
    auto* shape = static_cast<TLookKey*>(shapes_[k]);
    key.Shape = shape;
    key.PressedColour = k == FaciaKey::Evac ? clPureRed : clPureBlue;
    key.NormalColour = shape ? shape->property("NormalColour").value<quint32>() : 0;
    if (shape) shape->SetFill(key.NormalColour);
  }
  show();
}

void TFaciaLook::KeyMouseDown(TShape* shape) {
  if (!front_ || !shape || shape->Tag < 0 || shape->Tag >= FaciaKey::COUNT) return;
  const quint8 t = quint8(shape->Tag);
  if (t == FaciaKey::Shift || t == FaciaKey::Shift2) {
    front_->FlipShift();
    return;
  }
  front_->PaintKey(t, !IsKeyLit(front_->Keys[t]));
}

void TFaciaLook::KeyMouseUp(TShape* shape, QPoint at) {
  if (!front_ || !shape || shape->Tag < 0 || shape->Tag >= FaciaKey::COUNT) return;
  const quint8 t = quint8(shape->Tag);
  if (t == FaciaKey::Shift || t == FaciaKey::Shift2) return;  // they act on the way down
  front_->PaintKey(t, false);
  TShape* own = shapes_[t];
  if (!own) return;
  // Releasing outside the key cancels the press.
  if (at.x() < 0 || at.y() < 0 || at.x() > own->width() || at.y() > own->height()) return;
  const int result = front_->ReleaseKey(t);
  if (OnModalResult) OnModalResult(result);
}
