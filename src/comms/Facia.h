#pragma once
// The front-panel looks: one frame class drawn from a layout description, six
// descriptions (older and newer Tovan, Brennic and Pellow fronts). A look draws the
// panel's front and turns mouse clicks on its keys into key presses; attaching it
// registers its display lines, lights and keys in the front state (TIPanel).
#include <QFrame>
#include <QLabel>
#include <QRect>
#include <functional>
#include <vector>

#include "Intdisplay.h"
#include "LiveSession.h"
#include "Shape.h"

// Small pictures drawn on keys in place of a word.
enum class TKeyPicture { None, Shift, Change, Enter, No, Yes, Silence, Evac, Reset, Mute, Accept };

struct TFaciaKeyDesc {
  quint8 tag;
  QRect rect;
  TColour fill;
  TColour outline;
  QString caption{};    // on the key (reacts as the key)
  bool visible = true;
  bool reacts = true;   // false: the key and its caption ignore the mouse
  TKeyPicture picture = TKeyPicture::None;
  // The newer Tovan keypad's two letters under the sign: one dark, one blue.
  QString darkLetter{}, blueLetter{};
};

struct TFaciaLightDesc {
  const char* name;
  QRect rect;
  TColour lit;
  QString caption;
};

// A fixed text beside the keys: it takes the width and height its font needs, from the
// rectangle's top, placed at its left, centre or right.
struct TFaciaText {
  QString text;
  QRect rect;
  Qt::Alignment align = Qt::AlignLeft;
};

struct TFaciaLayout {
  const char* objectName;  // the look's field on the live display, e.g. "NewTovanFacia"
  TColour background;
  QRect lcd;               // the display panel Panel4
  bool rounded = false;
  std::vector<TFaciaKeyDesc> keys;
  std::vector<TFaciaLightDesc> lights;
  std::vector<TFaciaText> texts;  // captions and instructions beside the keys
};

// The six descriptions.
const TFaciaLayout& FaciaLayout(TFacia look);

// The key shapes' object names by facia key index.
const char* KeyShapeName(quint8 tag);

class TFaciaLook : public QFrame {
  Q_OBJECT
 public:
  static constexpr int WIDTH = 450, HEIGHT = 280;
  TFaciaLook(TFacia look, QWidget* parent = nullptr);

  TFacia Look() const { return look_; }
  void AttachToPanel(TIPanel& front);
  // The look's shape for a key index (the older looks' Mute for Accept too), or null.
  TShape* KeyShape(quint8 tag) const;
  QLabel* lblLCDLine1;
  QLabel* lblLCDLine2;

  // A control key's modal result for the window that holds the look.
  std::function<void(int result)> OnModalResult;

  // The mouse handlers of every key and of the captions on it.
  void KeyMouseDown(TShape* shape);
  void KeyMouseUp(TShape* shape, QPoint at);

 private:
  TFacia look_;
  TIPanel* front_ = nullptr;
  std::array<TShape*, FaciaKey::COUNT> shapes_{};
  std::array<TIndicatorLight*, 8> lights_{};
};
