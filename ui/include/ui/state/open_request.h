// What an open asks for: the file, and how it is shown. The open command, a
// drop and the next-file command each make one; the openers of the window
// carry it out. The checks that an opener makes before it opens the file
// live here too.
#pragma once

#include <QString>
#include <QtGlobal>

#include "ui/state/file_kind.h"

namespace vorsel::ui {

// The filter entries of the open dialog, numbered from 1 as the user sees them.
inline constexpr int kImagesFilter = 1;
inline constexpr int kArchivesFilter = 2;
inline constexpr int kAllFilesFilter = 3;

struct OpenRequest {
  QString path;  // the full name of the file
  FileKind kind;

  // A file chosen in the open dialog with filter entry `filter_index`
  // selected. Entry 2 ("*.huf") opens any file as another file: a picture
  // is then not shown, while a text is still previewed.
  static OpenRequest fromDialog(const QString& path, int filter_index);
  // A file dropped on the window, given on the command line or stepped to:
  // its extension alone decides.
  static OpenRequest forName(const QString& path);
};

// Throws OpenError naming `path` when there is no such file.
void requireExisting(const QString& path);
// Throws OpenError (unreadableMessage) when this user may not read `path`.
void requireReadable(const QString& path);
// requireExisting and requireReadable, then false when the file bears the
// read-only mark: the opener shows readOnlyMessage and stops. True when the
// opener may go on.
bool checkOpenable(const QString& path);

// True when `path` bears the read-only mark: the read-only attribute on
// Windows, a file whose owner has no write right here. Whether this user may
// write it does not matter: a file of someone else's that this user can read
// opens.
bool isReadOnly(const QString& path);

// Files of 100 bytes or less are warned about (tooSmallMessage); the open
// goes on.
bool isTooSmallToCompress(qint64 size);

}  // namespace vorsel::ui
