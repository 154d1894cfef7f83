#pragma once
// The image list shared by the main menu, the actions, the toolbar and the status bar.
// Each picture is drawn once on first use: a coloured tile with a short glyph.
#include <QIcon>

namespace ToolbarImages {
inline constexpr int Count = 38;
// The picture at `index` (0..Count-1); an empty icon outside the list.
QIcon Image(int index);
}  // namespace ToolbarImages
