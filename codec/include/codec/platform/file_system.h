// The file operations of the codec that differ between systems. SourceFile,
// TargetFile and DescriptorSink reach the system only through these
// functions; CMake builds one implementation per system
// (internal/platform/file_system_posix.cpp and file_system_win32.cpp).
//
// Paths are UTF-8. A function that fails throws CodecError naming the path
// (or the name given for messages), the operation and the system's reason
// as an errno value; an implementation whose system has other error codes
// maps them to the nearest errno (ERROR_FILE_NOT_FOUND -> ENOENT,
// ERROR_ACCESS_DENIED -> EACCES, ...), which the window turns into Russian.
// Nothing here keeps state, so the functions may run on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorsel::codec::platform {

// An open file of the system: a descriptor on POSIX, a HANDLE on Windows.
using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

NativeFile StandardInput();
NativeFile StandardOutput();

// What tells two open files or names apart: equal identities are one file,
// whatever names and links lead to it.
struct FileIdentity {
  std::uint64_t volume = 0;  // st_dev; the volume serial number on Windows
  std::uint64_t file = 0;    // st_ino; the file index on Windows
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// ---- Reading ----------------------------------------------------------

// What OpenForReading takes besides regular files.
enum class Streams {
  // A device or a pipe has no length to count and may never end: the
  // window's current file must be a regular file.
  kRefused,
  // huf reads a stream (a FIFO, a socket or a terminal, also as
  // /dev/stdin, /dev/fd/N or a process substitution) as it reads standard
  // input; other devices (/dev/zero, a disk) stay refused.
  kAccepted,
};

// Opens `path` for reading. Refuses a folder (kOpen, EISDIR); anything but a
// regular file is refused (Reason::kNotRegularFile) under Streams::kRefused,
// without waiting for a FIFO's writer; under Streams::kAccepted a stream is
// opened, a FIFO once a writer has come (as any reader of a FIFO waits).
// IsRegularFile() tells which it is.
NativeFile OpenForReading(const std::string& path, Streams streams = Streams::kRefused);

// Reads up to `buffer.size()` bytes at the file's position and advances it;
// returns 0 only at the end of the file. Interrupted calls are retried.
std::size_t ReadSome(NativeFile file, std::span<std::uint8_t> buffer, const std::string& name);

// Reads up to `buffer.size()` bytes from `offset` on without moving the
// file's position; returns 0 only at the end of the file. Several threads
// may read one file at once.
std::size_t ReadSomeAt(NativeFile file, std::uint64_t offset, std::span<std::uint8_t> buffer,
                       const std::string& name);

void SeekTo(NativeFile file, std::uint64_t offset, const std::string& name);

// The file's size now.
std::uint64_t SizeOf(NativeFile file, const std::string& name);

FileIdentity IdentityOf(NativeFile file, const std::string& name);

// True for a regular file (on Windows: a file on a disk), false for a
// pipe, a socket, a terminal or another device, where two names of one
// file cannot mean that an output would overwrite its input.
bool IsRegularFile(NativeFile file);

// A moment as the file system keeps it: seconds and nanoseconds since the
// start of 1970.
struct FileTime {
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
};

// What an output made from a file takes from it, as the outputs of gzip,
// xz and zstd do: a private file's archive stays private.
struct FileStamp {
  // POSIX: the permission bits, the owner and the group; zero on Windows.
  std::uint32_t permissions = 0;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  FileTime accessed;
  FileTime modified;
};

FileStamp StampOf(NativeFile file, const std::string& name);

// The identity of the file that `path` leads to (through symbolic links), or
// nothing when no file is there or it cannot be asked.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

// Closes a file opened here. Nothing is reported: whatever was written
// through it has been flushed and checked before.
void Close(NativeFile file);

// ---- Writing ----------------------------------------------------------

// Writes all of `bytes`, continuing after short and interrupted writes.
// `interrupted`, when set, is asked after each of those; when it answers
// true, the write gives up with CodecError{kCancelled}: a signal must end a
// run that is blocked on a full pipe whose reader has stopped.
void WriteAll(NativeFile file, std::span<const std::uint8_t> bytes, const std::string& name,
              const std::function<bool()>& interrupted = {});

// Asks the system to start writing the bytes [offset, offset + length) of
// `file` to disk now, without waiting for them: the flush at the commit then
// waits only for what is still in flight, instead of for the whole file
// after the last write. Nothing is reported (the flush reports); a system
// that cannot be asked does nothing.
void StartWritingBack(NativeFile file, std::uint64_t offset, std::uint64_t length) noexcept;

// ---- Outputs ----------------------------------------------------------

enum class TargetKind {
  kAbsent,
  kRegularFile,
  kSymbolicLink,  // replaced as a name; what it points to is left alone
  kFolder,
  kOther,  // a device, a FIFO, a socket: never replaced
};

// What stands under an output's name now. A final symbolic link is not
// followed: it is the link that the output replaces.
struct TargetStatus {
  TargetKind kind = TargetKind::kAbsent;
  // A regular file without any write permission bit: read-only, even for
  // root, as a read-only file is on the systems whose archives we share.
  bool read_only = false;
  // The folder will not let this process replace the existing name (POSIX:
  // a sticky folder whose owner and the name's owner are other users).
  bool replace_forbidden = false;
  // POSIX: the folder is append-only, so a name made in it stays for good:
  // only a new name can be added, and only from an unnamed file.
  bool folder_append_only = false;
  // POSIX: the folder is immutable, or the file under the name is
  // immutable or append-only: nothing can take the name's place.
  bool unchangeable = false;
  // POSIX: the regular file's owner, group and permission bits, which the
  // file that replaces it keeps. Zero on systems without them.
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint32_t permissions = 0;
};

// Where the output grows until the run has succeeded: a file in the output's
// folder that is not yet under the output's name.
struct TemporaryFile {
  NativeFile file = kNoFile;
  // POSIX: the output's folder, opened once before anything else; the
  // inspection, the creation, the naming, the removal and the flush all
  // name files relative to it, so a folder swapped for a link meanwhile
  // changes nothing. kNoFile on Windows, where `path` is a whole path.
  NativeFile folder = kNoFile;
  // Its name while it has one (POSIX: within `folder`); empty for an
  // unnamed file (O_TMPFILE). A name is kTemporaryPrefix plus random
  // letters: its length does not depend on the output's, and a file that a
  // killed run leaves is recognisable.
  std::string path;
};

inline constexpr std::string_view kTemporaryPrefix = ".vorsel-partial-";

// Opens the folder that the output `target` goes to (POSIX; nothing to do
// on Windows). Throws CodecError{kCreate} naming `target`.
TemporaryFile OpenOutputFolder(const std::string& target);

// What stands under `target`'s name in the folder of `place`. Throws
// CodecError{kCreate} naming `target` when its status cannot be found
// (ENOTDIR, EACCES, ENAMETOOLONG...).
TargetStatus InspectTarget(const TemporaryFile& place, const std::string& target);

// Creates in `place`'s folder the temporary file for `target`, whose status
// `status` tells: unnamed where the file system allows it, else under a new
// name (which a fatal signal removes, see partial_names.h).
// With a `stamp` (POSIX), the file is created for its owner alone and then
// takes the stamp's owner and group where the process may give them, and
// the stamp's permission bits less setuid, setgid and sticky; bits whose
// owner or group could not be given lose their group and other rights, so
// the output is never open to more users than its source. A file system
// that keeps no owners or modes (FAT) leaves what it gives, without a word.
// Without a stamp, a new output gets what a plain create gives (0666 less
// the umask, or the folder's default ACL), without touching the process's
// umask, and a replaced regular file's owner and group are kept where the
// process may set them, and its permission bits less setuid and setgid.
// All of this happens before the file has a name. Throws
// CodecError{kCreate} naming `target`; an append-only folder without
// unnamed files is refused (Reason::kAppendOnlyFolder) before any name is
// made.
void CreateTemporaryBeside(TemporaryFile& place, const std::string& target,
                           const TargetStatus& status, const std::optional<FileStamp>& stamp);

// Gives the stamp's access and modification times to `file`, after its
// last write and before it takes its name. A file system that cannot keep
// them leaves its own, without a word.
void GiveTimes(NativeFile file, const FileStamp& stamp) noexcept;

// Opens `path` for writing when it names a character device (/dev/null, a
// terminal; NUL or CON on Windows): an output is written into it as into
// standard output, never replaced. kNoFile when `path` names anything else
// or nothing. Throws CodecError{kCreate} naming `path` when the device does
// not open.
NativeFile OpenCharacterDevice(const std::string& path);

enum class Replace {
  kAllowed,  // an existing file under the name is replaced in one step
  kRefused,  // a name taken meanwhile fails the commit with Reason::kAlreadyExists
};

// The commit of a temporary file, in the steps that TargetFile takes in
// turn for one output, and a batch of outputs (huf's many small files) each
// for all its outputs in turn: every flush, then every naming, then one flush
// of each folder, since a flush of the file system's journal costs far more
// than a small file's data.

// Flushes the temporary file's data to disk, so that no crash can leave
// the name pointing at a file without them. Throws CodecError{kWrite}
// naming `target`; the temporary file stays for DiscardTemporary.
void FlushTemporary(TemporaryFile& temporary, const std::string& target);

// Gives the flushed temporary file the name `target` and closes it. Under
// Replace::kRefused the name is taken only if it is still free, atomically.
// Every failure names `target`. On a failure before the naming, the
// temporary file stays for DiscardTemporary; afterwards `temporary.file`
// is kNoFile and its path empty, and the folder stays open for FlushFolder.
void NameTemporary(TemporaryFile& temporary, const std::string& target, Replace replace);

// Flushes the folder of `temporary` after its namings, so that a crash
// cannot take the names back. Throws Reason::kFolderNotFlushed naming
// `target`: the output is in place. Nothing to do on Windows, whose
// renaming is flushed with the file.
void FlushFolder(const TemporaryFile& temporary, const std::string& target);

// What tells the folders of two temporary files apart, so that a batch
// flushes each folder once. All equal on Windows, where FlushFolder does
// nothing.
FileIdentity FolderIdentity(const TemporaryFile& temporary);

// Closes and removes a temporary file that was not committed for `target`,
// and closes the folder; never throws. Returns the path of a temporary file
// that the folder no longer lets go (it lost its write permission during
// the run), beside `target` as `target` names its folder
// ("out/.vorsel-partial-..."), or nothing when none is left.
std::string DiscardTemporary(TemporaryFile& temporary, const std::string& target) noexcept;

}  // namespace vorsel::codec::platform
