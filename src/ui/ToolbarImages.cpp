#include "ToolbarImages.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QPixmap>
#include <QSvgRenderer>
#include <array>

namespace {
struct Picture {
  const char* theme;     // freedesktop icon name of a standard command, else null
  const char* resource;  // our own drawing, also the fallback of a themed one
};

// Indexes as the menus and buttons use them: 0 new, 1 open, 2 save, 3 print, 4 preview,
// 5-7 cut/copy/paste, 8-12 loops 1-5, 13 configure panel, 14 configure PC, 16 diagnostics,
// 17 manual, 18 event log, 19 general options, 20 event logic, 21 peripherals,
// 23 outputs, 24 ringing patterns, 33 zone text, 35 comms setup, 36 remote connection,
// 37 retrieve text. The others are not used.
constexpr std::array<Picture, ToolbarImages::Count> kPictures{{
    {"document-new", "document-new"}, {"document-open", "document-open"},
    {"document-save", "document-save"}, {"document-print", "document-print"},
    {"document-print-preview", "document-print-preview"}, {"edit-cut", "edit-cut"},
    {"edit-copy", "edit-copy"}, {"edit-paste", "edit-paste"},
    {nullptr, "loop-1"}, {nullptr, "loop-2"}, {nullptr, "loop-3"}, {nullptr, "loop-4"}, {nullptr, "loop-5"},
    {nullptr, "send-to-panel"}, {nullptr, "receive-to-pc"}, {nullptr, nullptr},
    {nullptr, "diagnostics"}, {"help-contents", "help-contents"}, {nullptr, "event-log"},
    {nullptr, "general-options"}, {nullptr, "event-logic"}, {nullptr, "peripheral"}, {nullptr, nullptr},
    {nullptr, "outputs"}, {nullptr, "ringing-patterns"}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, "zone-text"}, {nullptr, nullptr},
    {nullptr, "comms-setup"}, {nullptr, "remote-connection"}, {nullptr, "retrieve-text"},
}};

// One picture, looked up and rendered only when it is first painted: the desktop theme's
// icon of a standard command when the theme has one, else our drawing, rendered at the
// sizes that are painted. Rendering every drawing at every size and searching the theme
// up front held up the start. The drawings need no image plugin at run time.
class PictureIconEngine : public QIconEngine {
 public:
  PictureIconEngine(const char* theme, QString drawing) : theme_(theme), drawing_(std::move(drawing)) {}

  QIconEngine* clone() const override { return new PictureIconEngine(theme_, drawing_); }
  QString key() const override { return QStringLiteral("ostle-picture"); }
  // The drawing exists (checked when the icon was made), so there is always a picture.
  bool isNull() override { return false; }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    if (const QIcon* themed = Themed()) return themed->availableSizes(mode, state);
    QList<QSize> sizes;
    for (int size : kSizes) sizes << QSize(size, size);
    return sizes;
  }
  // The largest listed size that fits, else the smallest: as a list of pixmaps would.
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (const QIcon* themed = Themed()) return themed->actualSize(size, mode, state);
    int best = kSizes.front();
    for (int s : kSizes)
      if (s <= size.width() && s <= size.height()) best = s;
    return {best, best};
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (const QIcon* themed = Themed()) return themed->pixmap(size, mode, state);
    const QSize actual = actualSize(size, mode, state);
    const quint64 key = (quint64(actual.width()) << 32) | quint64(mode);
    auto found = cache_.find(key);
    if (found != cache_.end()) return *found;
    QPixmap pm(actual);
    pm.fill(Qt::transparent);
    {
      QSvgRenderer svg(drawing_);
      QPainter p(&pm);
      svg.render(&p);
    }
    if (mode != QIcon::Normal && mode != QIcon::Active) {
      QStyleOption option;
      option.palette = QGuiApplication::palette();
      pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }
    cache_.insert(key, pm);
    return pm;
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

 private:
  static constexpr std::array<int, 5> kSizes{16, 22, 24, 32, 48};
  // The theme's icon, or null when there is no theme name or the theme lacks it.
  const QIcon* Themed() {
    if (!themeLooked_) {
      themeLooked_ = true;
      if (theme_) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(theme_));
        if (!icon.isNull() && !icon.availableSizes().isEmpty()) themed_ = icon;
      }
    }
    return themed_.isNull() ? nullptr : &themed_;
  }

  const char* theme_;
  QString drawing_;
  bool themeLooked_ = false;
  QIcon themed_;
  QHash<quint64, QPixmap> cache_;
};

QIcon Make(const Picture& picture) {
  if (!picture.resource) return QIcon();
  const QString drawing = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture.resource));
  if (!QFile::exists(drawing)) return QIcon();
  return QIcon(new PictureIconEngine(picture.theme, drawing));
}
}  // namespace

// The drawings live in the ui library; a static library must register them once.
// (The macro declares its function in the enclosing scope, so it stays outside namespaces.)
static bool LoadPictureResources() {
  Q_INIT_RESOURCE(ui);
  return true;
}

namespace ToolbarImages {
QIcon Image(int index) {
  if (index < 0 || index >= Count) return QIcon();
  static std::array<QIcon, Count> cache;
  static std::array<bool, Count> made{};
  if (!made[index]) {
    static const bool loaded = LoadPictureResources();
    (void)loaded;
    cache[index] = Make(kPictures[index]);
    made[index] = true;
  }
  return cache[index];
}

QIcon Drawing(int index) {
  if (index < 0 || index >= Count) return QIcon();
  static const bool loaded = LoadPictureResources();
  (void)loaded;
  return Make({nullptr, kPictures[index].resource});
}
}  // namespace ToolbarImages
