// One code listing computed away from the GUI thread: a source counted and
// coded, an archive's records read, or an archive decoded to count. The
// window polls the progress, may cancel, and hears `finished` once.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

#include "codec/code_listing.h"

namespace vorsel::ui {

class ListingJob : public QObject {
  Q_OBJECT

 public:
  enum class Kind {
    kSource,         // ListSourceCodes
    kArchiveTree,    // ListArchiveCodes: the records only
    kArchiveCounts,  // CountArchiveCodes: the records and the decoded data
  };

  // Starts at once. The job opens `path` itself, so that the window's own
  // current file may change or close meanwhile.
  ListingJob(QString path, Kind kind, QObject* parent = nullptr);
  // Cancels the job and waits for its thread, which stops within one block.
  ~ListingJob() override;
  ListingJob(const ListingJob&) = delete;
  ListingJob& operator=(const ListingJob&) = delete;

  void Cancel() { cancelled_ = true; }
  // The progress so far in 0..1000.
  int Permille() const;
  bool Running() const { return !done_; }

  // After `finished`: the listing, or nothing and the Russian reason.
  const std::optional<codec::CodeListing>& Listing() const { return listing_; }
  const QString& ErrorText() const { return error_; }
  bool WasCancelled() const { return was_cancelled_; }

 signals:
  void finished();

 private:
  void Run(const QString& path, Kind kind);

  std::atomic<bool> cancelled_ = false;
  std::atomic<bool> done_ = false;
  std::atomic<std::uint64_t> done_bytes_ = 0;
  std::atomic<std::uint64_t> total_bytes_ = 0;
  // Written by the thread before it announces the end, read after.
  std::optional<codec::CodeListing> listing_;
  QString error_;
  bool was_cancelled_ = false;
  std::thread thread_;
};

}  // namespace vorsel::ui
