// How a file's name decides the way it is shown: its extension, compared
// exactly, makes it a picture, a text or another file.
#pragma once

#include <QString>

namespace vorsel::ui {

enum class FileKind {
  kPicture,  // shown in the picture view
  kText,     // shown in the text preview
  kOther,    // opened for the commands only
};

// The extension of `name`: from the last dot of its last path component to
// the end, with the dot and the letters exactly as they stand (".Jpg");
// empty when that component has no dot.
QString fileExtension(const QString& name);

// ".BMP" and ".bmp", and the JPEG extensions ".jpg", ".jpeg", ".jpe" and
// ".jfif" in lower or upper case. Mixed spellings (".Bmp", ".Jpeg") are
// shown as other files.
bool isPictureExtension(const QString& extension);
// Exactly ".TXT", ".txt", ".RTF" and ".rtf": the preview shows rich text
// formatted and any other text plain, whatever the extension says.
bool isTextExtension(const QString& extension);
// Extensions of one kind of file for the next-file command: equal ignoring
// case, or both JPEG extensions (".jpg" and ".JPEG").
bool isSameKindOfFile(const QString& extension, const QString& other);

// The kind that the extension of `name` gives.
FileKind kindOfName(const QString& name);

}  // namespace vorsel::ui
