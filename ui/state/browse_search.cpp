/*
 * Steps through a folder, each name found becoming the starting point of the next lookup.
 */
#include "ui/state/browse_search.h"

#include "ui/state/next_file.h"

namespace vorsel::ui {

void BrowseSearch::start(const QDir& folder, const QString& current_name,
                         const QString& extension) {
  active_ = true;
  folder_ = folder;
  current_name_ = current_name;
  extension_ = extension;
}

void BrowseSearch::end() { active_ = false; }

QString BrowseSearch::next() {
  if (!active_) return {};
  const QString next = nextFileInFolder(folder_, current_name_, extension_);
  // Finding nothing keeps the current name and leaves the search active, so a later call can try
  // again.
  if (next.isEmpty()) return {};
  current_name_ = next;
  return folder_.absoluteFilePath(next);
}

}  // namespace vorsel::ui
