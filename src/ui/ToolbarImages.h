#pragma once
// The image list shared by the main menu, the actions, the toolbar and the status bar.
// The standard commands take the desktop's icon theme, with our own drawing where it
// has none; the commands of this tool have our own drawings (src/ui/icons).
#include <QIcon>

namespace ToolbarImages {
inline constexpr int Count = 38;
// The picture at `index` (0..Count-1); an empty icon outside the list.
QIcon Image(int index);
// Our own drawing of the picture at `index`, without the desktop theme (no theme search
// on the way to the first window); an empty icon where there is none.
QIcon Drawing(int index);
}  // namespace ToolbarImages
