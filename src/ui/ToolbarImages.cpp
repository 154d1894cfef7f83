#include "ToolbarImages.h"

#include <QPainter>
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

// The drawing rendered at the sizes menus, toolbar and status bar ask for, so the
// pictures need no image plugin at run time.
QIcon Render(const char* resource) {
  QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(resource)));
  QIcon icon;
  if (!svg.isValid()) return icon;
  for (int size : {16, 22, 24, 32, 48}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    svg.render(&p);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

QIcon Make(const Picture& picture) {
  if (!picture.resource) return QIcon();
  const QIcon own = Render(picture.resource);
  if (!picture.theme) return own;
  return QIcon::fromTheme(QLatin1String(picture.theme), own);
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
}  // namespace ToolbarImages
