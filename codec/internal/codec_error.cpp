/*
 * Builds the codec's exceptions and their English messages. One table gives every Reason its kind,
 * its operation and a text with places for two figures; KindOf, OperationOf and the constructor
 * taking a Reason read it with the reason's value as index, so its order must match the enum,
 * which is checked at compile time. The constructor for system errors bypasses the table and joins
 * a phrase for the failed operation with the system's own text. Both put the path, if there is
 * one, in front.
 */
#include "codec/codec_error.h"

#include <cstring>
#include <iterator>
#include <string_view>

namespace vorsel::codec {
namespace {

struct ReasonEntry {
  Reason reason;
  ErrorKind kind;
  // For kSystemError this is kNone and the text is empty, because the constructor for system
  // errors takes the operation from its caller and composes its own detail.
  Operation operation;
  // The English detail; "%1" and "%2" stand for the figures.
  std::string_view english;
};

// In the order of Reason, so that a reason is its own index.
constexpr ReasonEntry kReasons[] = {
    {Reason::kSystemError, ErrorKind::kIo, Operation::kNone, ""},
    {Reason::kNotRegularFile, ErrorKind::kIo, Operation::kOpen, "not a regular file"},
    {Reason::kNotReplaceable, ErrorKind::kIo, Operation::kCreate,
     "not a regular file or symbolic link; not replaced"},
    {Reason::kAlreadyExists, ErrorKind::kIo, Operation::kCreate, "already exists"},
    {Reason::kStickyFolder, ErrorKind::kIo, Operation::kCreate,
     "cannot create: the folder is sticky and lets only the file's owner replace it"},
    {Reason::kAppendOnlyFolder, ErrorKind::kIo, Operation::kCreate,
     "cannot create: the folder is append-only, so no name in it can be replaced or removed"},
    {Reason::kUnchangeable, ErrorKind::kIo, Operation::kCreate,
     "cannot create: the file or its folder is immutable (or the file append-only)"},
    {Reason::kFolderNotFlushed, ErrorKind::kIo, Operation::kWrite,
     "written, but the folder could not be flushed to disk"},
    {Reason::kNotAnArchive, ErrorKind::kBadArchive, Operation::kNone, "not a HUF archive"},
    {Reason::kEndsInHeader, ErrorKind::kBadArchive, Operation::kNone,
     "the archive ends inside its header"},
    {Reason::kEndsInRecords, ErrorKind::kBadArchive, Operation::kNone,
     "the archive ends inside its node records"},
    {Reason::kTailBitCount, ErrorKind::kBadArchive, Operation::kNone,
     "the last byte claims %1 bits"},
    {Reason::kTooManyRecords, ErrorKind::kBadArchive, Operation::kNone,
     "%1 node records, at most %2 fit the table"},
    {Reason::kRecordPosition, ErrorKind::kBadArchive, Operation::kNone,
     "record %1 names position %2"},
    {Reason::kRecordChild, ErrorKind::kBadArchive, Operation::kNone, "record %1 names child %2"},
    {Reason::kNoRoot, ErrorKind::kBadArchive, Operation::kNone,
     "data follows, but the archive has no root node"},
    {Reason::kMissingChild, ErrorKind::kBadArchive, Operation::kNone,
     "the data steps into a missing child of node %1"},
    {Reason::kRootOutside, ErrorKind::kBadArchive, Operation::kNone,
     "the root lies outside the node table"},
    {Reason::kOneChild, ErrorKind::kBadArchive, Operation::kNone, "node %1 has one child"},
    {Reason::kReachedTwice, ErrorKind::kBadArchive, Operation::kNone, "node %1 is reached twice"},
    {Reason::kTwoLeaves, ErrorKind::kBadArchive, Operation::kNone, "byte value %1 has two leaves"},
    {Reason::kCancelled, ErrorKind::kCancelled, Operation::kNone, "cancelled"},
    {Reason::kChangedWhileCompressing, ErrorKind::kSourceChanged, Operation::kNone,
     "the file changed while it was being compressed"},
    {Reason::kEndedEarly, ErrorKind::kSourceChanged, Operation::kRead,
     "the file changed while it was being read: it ended at byte %1 of %2"},
    {Reason::kGrewWhileRead, ErrorKind::kSourceChanged, Operation::kRead,
     "the file changed while it was being read: it grew beyond the %1 bytes it had at the start"},
    {Reason::kCodesTooLong, ErrorKind::kTooLarge, Operation::kNone,
     "the source needs codes longer than %1 bits"},
};

// Entry i must hold the reason whose value is i, so a swapped, doubled or left-out entry stops the
// build. The size check takes kCodesTooLong for the last enumerator; a reason added after it has
// to take its place here.
constexpr bool InReasonOrder() {
  for (std::size_t i = 0; i < std::size(kReasons); ++i) {
    if (static_cast<std::size_t>(kReasons[i].reason) != i) return false;
  }
  return std::size(kReasons) == static_cast<std::size_t>(Reason::kCodesTooLong) + 1;
}
static_assert(InReasonOrder(), "kReasons lists every Reason once, in order");

// The index isn't range-checked, so the reason must be a declared enumerator.
const ReasonEntry& EntryOf(Reason reason) { return kReasons[static_cast<int>(reason)]; }

// With no default case, compilers that check switches over enums can warn when a new operation
// lacks a phrase. kNone leaves the switch for the general phrase at the end.
std::string_view OperationEnglish(Operation operation) {
  switch (operation) {
    case Operation::kNone:
      break;
    case Operation::kOpen:
      return "cannot open";
    case Operation::kCreate:
      return "cannot create";
    case Operation::kRead:
      return "read error";
    case Operation::kWrite:
      return "write error";
    case Operation::kSeek:
      return "cannot seek";
    case Operation::kStat:
      return "cannot query the file";
    case Operation::kRename:
      return "cannot give the finished file its name";
  }
  return "input/output error";
}

// Puts first in place of "%1" and second in place of "%2". For kEndedEarly with 10 and 25, the
// text ends in "it ended at byte 10 of 25". A figure that the text doesn't name is dropped from
// the message.
std::string Detail(Reason reason, std::int64_t first, std::int64_t second) {
  std::string text;
  const std::string_view format = EntryOf(reason).english;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The length test comes before the look at the next character, so a "%" at the very end is
    // copied as it stands, as is one before any character but 1 or 2.
    if (format[i] == '%' && i + 1 < format.size() &&
        (format[i + 1] == '1' || format[i + 1] == '2')) {
      text += std::to_string(format[i + 1] == '1' ? first : second);
      // Steps over the digit, which would otherwise be copied after its figure.
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

// Errors thrown without a path, such as kCodesTooLong from TraceToRoot, get the bare detail with
// no leading colon.
std::string Compose(const std::string& path, const std::string& detail) {
  return path.empty() ? detail : path + ": " + detail;
}

}  // namespace

ErrorKind KindOf(Reason reason) { return EntryOf(reason).kind; }
Operation OperationOf(Reason reason) { return EntryOf(reason).operation; }

// The base class is initialized before the members, so Compose reads the path before it is moved
// into path_.
CodecError::CodecError(Operation operation, std::string path, int system_error)
    : std::runtime_error(Compose(
          path, std::string(OperationEnglish(operation)) + ": " + std::strerror(system_error))),
      operation_(operation),
      reason_(Reason::kSystemError),
      path_(std::move(path)),
      system_error_(system_error) {}

// The figures go into the message and are also kept as numbers; the operation comes from the
// reason's table entry, not from the caller.
CodecError::CodecError(Reason reason, std::string path, std::int64_t first, std::int64_t second)
    : std::runtime_error(Compose(path, Detail(reason, first, second))),
      operation_(OperationOf(reason)),
      reason_(reason),
      path_(std::move(path)),
      first_(first),
      second_(second) {}

}  // namespace vorsel::codec
