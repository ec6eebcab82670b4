// One code listing computed on a worker thread: a source counted and coded,
// an archive's records read, or an archive decoded to count.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "codec/code_listing.h"
#include "ui/jobs/worker_thread.h"

namespace vorsel::ui {

class ListingJob : public QObject {
  Q_OBJECT

 public:
  enum class Kind {
    kSource,         // ListSourceCodes
    kArchiveTree,    // ListArchiveCodes: the records only
    kArchiveCounts,  // CountArchiveCodes: the records and the decoded data
  };

  // Starts at once. The job opens `path` itself, so that the main window's
  // current file may change or close meanwhile.
  ListingJob(const QString& path, Kind kind, QObject* parent = nullptr);

  void cancel() { worker_.cancel(); }
  int permille() const { return worker_.permille(); }

  // After `finished`: the listing, or nothing and the Russian reason.
  const std::optional<codec::CodeListing>& listing() const { return listing_; }
  const QString& errorText() const { return error_; }
  bool wasCancelled() const { return was_cancelled_; }

 signals:
  void finished();

 private:
  void run(const QString& path, Kind kind, const codec::Progress& progress);
  // On the window's thread: what the work threw becomes the reason.
  void takeFailure();

  QString path_;

  std::optional<codec::CodeListing> listing_;
  QString error_;
  bool was_cancelled_ = false;
  WorkerThread worker_;
};

}  // namespace vorsel::ui
