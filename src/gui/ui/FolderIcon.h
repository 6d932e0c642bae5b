#pragma once
// The open-folder icon of a Browse button.
#include <QIcon>

class QStyle;

// The desktop's icon theme's folder when the desktop names a theme; without
// one (only the fallback theme) the style's own folder picture, which is what
// the style would end on, without first searching the fallback theme's many
// folders (a few milliseconds the first time, on the way to a dialog).
QIcon FolderIcon(const QStyle& style);
