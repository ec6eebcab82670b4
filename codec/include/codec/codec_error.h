// The one error type of the codec: what went wrong, with which file, and the
// system's reason when there is one. The error is structured (an operation,
// a reason and its figures) so that the window can say it in Russian, while
// `what()` reads as English for huf. A value, copied freely, from any thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vorsel::codec {

enum class ErrorKind {
  kIo,             // a file could not be opened, created, read, written or named
  kBadArchive,     // the archive breaks the format (cut short, values out of range, ...)
  kCancelled,      // the progress callback asked to stop
  kSourceChanged,  // the input did not read back the same, or changed its length, during the run
  kTooLarge,       // the source needs codes longer than the writer supports
};

// The file operation that failed or was refused.
enum class Operation {
  kNone,    // no file operation (damage found in the data, a cancel)
  kOpen,    // opening an input
  kCreate,  // creating an output, or checking beforehand that it may be created
  kRead,
  kWrite,  // writing, or flushing written data to disk
  kSeek,
  kStat,    // asking a file's length or identity
  kRename,  // giving the finished output its name
};

// What exactly is wrong. Each reason belongs to one ErrorKind and one
// Operation (see KindOf and OperationOf); the figures it names are `first()`
// and `second()`.
enum class Reason {
  kSystemError,     // the operation failed with `system_error()`
  kNotRegularFile,  // an input is a device, a pipe or a socket: no length, perhaps no end
  kNotReplaceable,  // the target is a device, a FIFO or a socket; only files and links are replaced
  kAlreadyExists,   // the target exists and may not be replaced (found before or at the commit)
  kStickyFolder,    // the sticky folder lets only the target's owner replace it
  kAppendOnlyFolder,         // the folder is append-only: no name in it can be replaced or removed
  kUnchangeable,             // the folder is immutable, or the target is immutable or append-only
  kFolderNotFlushed,         // the output has its name, but its folder could not be flushed to disk
  kNotAnArchive,             // the signature is not "HUF"
  kEndsInHeader,             // the archive is shorter than its header
  kEndsInRecords,            // the archive ends inside its node records
  kTailBitCount,             // the header's last-byte bit count is `first`, above 8
  kTooManyRecords,           // `first` node records, at most `second` fit the table
  kRecordPosition,           // record `first` names position `second`, outside the table
  kRecordChild,              // record `first` names child `second`, outside the table
  kNoRoot,                   // data follows the records, but no record is the root
  kMissingChild,             // the data steps into a missing child of node `first`
  kRootOutside,              // the root lies outside the node table (listing the codes)
  kOneChild,                 // node `first` has one child (listing the codes)
  kReachedTwice,             // node `first` is reached twice (listing the codes)
  kTwoLeaves,                // byte value `first` has two leaves (listing the codes)
  kCancelled,                // the run was cancelled
  kChangedWhileCompressing,  // the second pass read other bytes than the first
  kEndedEarly,               // the input ended at byte `first` of the `second` it had at the start
  kGrewWhileRead,            // the input grew beyond the `first` bytes it had at the start
  kCodesTooLong,             // the source needs codes longer than `first` bits
};

ErrorKind KindOf(Reason reason);
Operation OperationOf(Reason reason);

class CodecError : public std::runtime_error {
 public:
  // An I/O error: `operation` on `path` failed with errno `system_error`.
  CodecError(Operation operation, std::string path, int system_error);
  // Any other error: `reason` about `path` (empty when no file is concerned),
  // with the figures that the reason names.
  explicit CodecError(Reason reason, std::string path = {}, std::int64_t first = 0,
                      std::int64_t second = 0);

  ErrorKind kind() const { return KindOf(reason_); }
  Operation operation() const { return operation_; }
  Reason reason() const { return reason_; }
  const std::string& path() const { return path_; }
  // errno of the failed system call, 0 when none.
  int system_error() const { return system_error_; }
  std::int64_t first() const { return first_; }
  std::int64_t second() const { return second_; }

 private:
  Operation operation_;
  Reason reason_;
  std::string path_;
  int system_error_ = 0;
  std::int64_t first_ = 0;
  std::int64_t second_ = 0;
};

}  // namespace vorsel::codec
