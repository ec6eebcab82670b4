// How a file's name decides the way it is shown.
#pragma once

#include <QString>

namespace vorsel::ui {

// The extension of `name`: from the last dot of its last path component to
// the end, with the dot and the letters exactly as they stand (".Jpg");
// empty when that component has no dot.
QString FileExtension(const QString& name);

// Exactly ".BMP", ".JPG", ".bmp" and ".jpg": other spellings (".Bmp",
// ".jpeg") are shown as other files.
bool IsPictureExtension(const QString& extension);
// Exactly ".TXT" and ".txt".
bool IsTextExtension(const QString& extension);

}  // namespace vorsel::ui
