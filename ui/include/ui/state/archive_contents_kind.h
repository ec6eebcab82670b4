// What an archive's name says it holds. The format stores no name, so the
// archive's own name stands in: less its last four characters (".HUF") it is
// the name of the file the archive was made from.
#pragma once

#include <QString>

#include "ui/state/file_kind.h"

namespace vorsel::ui {

// True for a name that ends in ".HUF", in any case.
bool isArchiveName(const QString& name);

// For an archive's name, the kind of the file it holds: "photo.jpg.HUF"
// holds a picture, "notes.txt.HUF" a text, "data.HUF" nothing to show
// (kOther). Every other name holds nothing to show.
FileKind archiveContentsKind(const QString& name);

}  // namespace vorsel::ui
