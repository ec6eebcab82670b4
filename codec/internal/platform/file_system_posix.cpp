// The file operations on Linux and other POSIX systems.
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "codec/codec_error.h"
#include "codec/platform/file_system.h"
#include "codec/platform/partial_names.h"
#include "codec/platform/unnamed_file.h"
#include "platform/temporary_name.h"

namespace vorsel::codec::platform {
namespace {

int Descriptor(NativeFile file) { return static_cast<int>(file); }

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

struct stat StatusOf(NativeFile file, const std::string& name) {
  struct stat info {};
  if (::fstat(Descriptor(file), &info) != 0) throw CodecError(Operation::kStat, name, errno);
  return info;
}

// The last part of `path`: the name that the output takes in its folder.
std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fresh temporary name, from the kernel's random bytes.
std::string TemporaryName(const std::string& target) {
  unsigned char noise[kTemporaryNoiseBytes];
  if (::getentropy(noise, sizeof noise) != 0) throw CodecError(Operation::kCreate, target, errno);
  return TemporaryNameFrom(noise);
}

// The file's attribute flags (chattr), or none where the file system keeps
// none.
unsigned AttributeFlags(int descriptor) {
  int flags = 0;
  return ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 ? static_cast<unsigned>(flags) : 0;
}

bool AppendOnly(int folder) { return (AttributeFlags(folder) & FS_APPEND_FL) != 0; }

// The permission bits that the temporary file is created with: those of the
// file it replaces less setuid and setgid, else 0666 for the umask to cut.
mode_t CreationMode(const TargetStatus& status) {
  if (status.kind != TargetKind::kRegularFile) return 0666;
  return static_cast<mode_t>(status.permissions) & 01777;
}

// An unnamed file in `folder` that can be linked in at the commit, or -1
// where the file system (or a kernel without O_TMPFILE) does not offer one.
int CreateUnnamed(int folder, mode_t mode) {
  const int descriptor = OpenUnnamedIn(folder, mode);
  if (descriptor < 0) return -1;
  // The commit names the file through /proc; without it the file could never
  // get a name, so a named file is the safe choice.
  if (::access(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), F_OK) != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

// Gives the replaced file's owner, group and mode to `descriptor`. An owner
// the process may not give (an ordinary user replacing another's file) is
// left; its group is kept when the process belongs to it.
void KeepOwnerAndMode(int descriptor, const TargetStatus& status, const std::string& target) {
  if (status.kind != TargetKind::kRegularFile) return;
  if (::fchown(descriptor, status.owner, status.group) != 0) {
    if (errno != EPERM) throw CodecError(Operation::kCreate, target, errno);
    if (::fchown(descriptor, static_cast<uid_t>(-1), status.group) != 0 && errno != EPERM)
      throw CodecError(Operation::kCreate, target, errno);
  }
  // After fchown, which may clear bits; open() has applied the umask too.
  if (::fchmod(descriptor, CreationMode(status)) != 0)
    throw CodecError(Operation::kCreate, target, errno);
}

// Gives the source's owner, group and permission bits to `descriptor`,
// which was made for its owner alone. A file system without owners or modes
// refuses or ignores the calls: the file then stays as private as it was
// made, which is why their failures are not reported.
void GiveStamp(int descriptor, const FileStamp& stamp) {
  const bool owner_given = ::fchown(descriptor, stamp.owner, stamp.group) == 0;
  // Group and other rights meant for the source's owner and group are not
  // handed to another's.
  const mode_t allowed = owner_given ? 0777 : 0700;
  // After fchown, which may clear bits.
  ::fchmod(descriptor, static_cast<mode_t>(stamp.permissions) & allowed);
}

// Moves the named file `from` to `to` in `folder` only if `to` is free,
// atomically. Failures name `target`, the output as the user named it.
void RenameWithoutReplacing(int folder, const std::string& from, const std::string& to,
                            const std::string& target) {
  if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) throw CodecError(Reason::kAlreadyExists, target);
  if (errno != EINVAL && errno != ENOSYS) throw CodecError(Operation::kRename, target, errno);
  // A file system without RENAME_NOREPLACE: link() also refuses a taken name.
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) {
    if (errno == EEXIST) throw CodecError(Reason::kAlreadyExists, target);
    throw CodecError(Operation::kRename, target, errno);
  }
  ::unlinkat(folder, from.c_str(), 0);
}

// Names the unnamed file `descriptor` as `to` in `folder`; false when the
// name is taken. Other failures name `target`.
bool LinkUnnamed(int descriptor, int folder, const std::string& to, const std::string& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  if (::linkat(AT_FDCWD, self.c_str(), folder, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  throw CodecError(Operation::kRename, target, errno);
}

// Gives the unnamed file of `temporary` a temporary name of its own, from
// which a rename can replace the target. Signals are held until the name is
// on the list of partial names.
void LinkUnderTemporaryName(TemporaryFile& temporary, const std::string& target) {
  const int folder = Descriptor(temporary.folder);
  for (;;) {
    std::string name = TemporaryName(target);
    const SignalsHeld held;
    if (LinkUnnamed(Descriptor(temporary.file), folder, name, target)) {
      AddPartialName(folder, name);
      temporary.path = std::move(name);
      return;
    }
  }
}

}  // namespace

NativeFile StandardInput() { return STDIN_FILENO; }
NativeFile StandardOutput() { return STDOUT_FILENO; }

NativeFile OpenForReading(const std::string& path, Streams streams) {
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) throw CodecError(Operation::kOpen, path, errno);
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    const int error = errno;
    ::close(descriptor);
    throw CodecError(Operation::kOpen, path, error);
  }
  // A stream ends when its writer or its user says so; /dev/zero or a disk
  // never does.
  const bool stream = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
                      (S_ISCHR(info.st_mode) && ::isatty(descriptor) == 1);
  if (!S_ISREG(info.st_mode) && !(stream && streams == Streams::kAccepted)) {
    ::close(descriptor);
    if (S_ISDIR(info.st_mode)) throw CodecError(Operation::kOpen, path, EISDIR);
    throw CodecError(Reason::kNotRegularFile, path);
  }
  if (S_ISFIFO(info.st_mode)) {
    // Opened without waiting, a FIFO reads as ended until a writer comes;
    // poll() waits for one (Linux reports no hang-up before a writer has
    // come), and finds what a writer wrote and left already.
    pollfd ready{descriptor, POLLIN, 0};
    while (::poll(&ready, 1, -1) < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(descriptor);
      throw CodecError(Operation::kOpen, path, error);
    }
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  if (S_ISREG(info.st_mode)) ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
  return descriptor;
}

std::size_t ReadSome(NativeFile file, std::span<std::uint8_t> buffer, const std::string& name) {
  for (;;) {
    const ssize_t count = ::read(Descriptor(file), buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) throw CodecError(Operation::kRead, name, errno);
  }
}

std::size_t ReadSomeAt(NativeFile file, std::uint64_t offset, std::span<std::uint8_t> buffer,
                       const std::string& name) {
  for (;;) {
    const ssize_t count =
        ::pread(Descriptor(file), buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) throw CodecError(Operation::kRead, name, errno);
  }
}

void SeekTo(NativeFile file, std::uint64_t offset, const std::string& name) {
  if (::lseek(Descriptor(file), static_cast<off_t>(offset), SEEK_SET) < 0)
    throw CodecError(Operation::kSeek, name, errno);
}

std::uint64_t SizeOf(NativeFile file, const std::string& name) {
  return static_cast<std::uint64_t>(StatusOf(file, name).st_size);
}

FileIdentity IdentityOf(NativeFile file, const std::string& name) {
  const struct stat info = StatusOf(file, name);
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool IsRegularFile(NativeFile file) {
  struct stat info {};
  return ::fstat(Descriptor(file), &info) == 0 && S_ISREG(info.st_mode);
}

FileStamp StampOf(NativeFile file, const std::string& name) {
  const struct stat info = StatusOf(file, name);
  return {.permissions = info.st_mode & 07777,
          .owner = info.st_uid,
          .group = info.st_gid,
          .accessed = {info.st_atim.tv_sec, info.st_atim.tv_nsec},
          .modified = {info.st_mtim.tv_sec, info.st_mtim.tv_nsec}};
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

void Close(NativeFile file) { ::close(Descriptor(file)); }

void WriteAll(NativeFile file, std::span<const std::uint8_t> bytes, const std::string& name,
              const std::function<bool()>& interrupted) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(Descriptor(file), bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno != EINTR) throw CodecError(Operation::kWrite, name, errno);
    if (count > 0) done += static_cast<std::size_t>(count);
    // A signal shows as EINTR, or as a short write when some bytes went out.
    if (done < bytes.size() && interrupted && interrupted()) throw CodecError(Reason::kCancelled);
  }
}

void StartWritingBack(NativeFile file, std::uint64_t offset, std::uint64_t length) noexcept {
  ::sync_file_range(Descriptor(file), static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
}

NativeFile OpenCharacterDevice(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return kNoFile;
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) throw CodecError(Operation::kCreate, path, errno);
  return descriptor;
}

TemporaryFile OpenOutputFolder(const std::string& target) {
  TemporaryFile place;
  place.folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (place.folder < 0) {
    place.folder = kNoFile;
    throw CodecError(Operation::kCreate, target, errno);
  }
  return place;
}

TargetStatus InspectTarget(const TemporaryFile& place, const std::string& target) {
  TargetStatus status;
  const int folder = Descriptor(place.folder);
  const std::string name = NameOf(target);
  const unsigned folder_flags = AttributeFlags(folder);
  status.folder_append_only = (folder_flags & FS_APPEND_FL) != 0;
  status.unchangeable = (folder_flags & FS_IMMUTABLE_FL) != 0;
  struct stat info {};
  // "dir/" names no file within the folder: the folder itself.
  if (name.empty()) throw CodecError(Operation::kCreate, target, EISDIR);
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return status;
    throw CodecError(Operation::kCreate, target, errno);
  }
  if (S_ISREG(info.st_mode)) {
    status.kind = TargetKind::kRegularFile;
  } else if (S_ISLNK(info.st_mode)) {
    status.kind = TargetKind::kSymbolicLink;
  } else if (S_ISDIR(info.st_mode)) {
    status.kind = TargetKind::kFolder;
  } else {
    status.kind = TargetKind::kOther;
  }
  status.read_only = status.kind == TargetKind::kRegularFile &&
                     (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  status.owner = info.st_uid;
  status.group = info.st_gid;
  status.permissions = info.st_mode & 07777;
  if (status.kind == TargetKind::kRegularFile) {
    // An immutable or append-only file cannot be renamed over, even by root.
    const int file =
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file >= 0) {
      if ((AttributeFlags(file) & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0)
        status.unchangeable = true;
      ::close(file);
    }
  }

  // In a sticky folder only the name's owner, the folder's owner and root
  // may rename over a name; anyone else learns it only at the commit.
  struct stat folder_info {};
  const uid_t user = ::geteuid();
  status.replace_forbidden = ::fstat(folder, &folder_info) == 0 &&
                             (folder_info.st_mode & S_ISVTX) != 0 && user != 0 &&
                             user != info.st_uid && user != folder_info.st_uid;
  return status;
}

void CreateTemporaryBeside(TemporaryFile& place, const std::string& target,
                           const TargetStatus& status, const std::optional<FileStamp>& stamp) {
  const int folder = Descriptor(place.folder);
  // A stamped output is its owner's alone until it has the stamp's bits:
  // no other user can open it in between, not even by a named temporary.
  const mode_t mode = stamp ? 0600 : CreationMode(status);
  int descriptor = CreateUnnamed(folder, mode);
  // A name made in an append-only folder could never be removed again.
  if (descriptor < 0 && status.folder_append_only)
    throw CodecError(Reason::kAppendOnlyFolder, target);
  while (descriptor < 0) {
    std::string name = TemporaryName(target);
    const SignalsHeld held;
    descriptor = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0) {
      AddPartialName(folder, name);
      place.path = std::move(name);
    } else if (errno != EEXIST) {
      throw CodecError(Operation::kCreate, target, errno);
    }
  }
  place.file = descriptor;
  if (stamp) {
    GiveStamp(descriptor, *stamp);
  } else {
    KeepOwnerAndMode(descriptor, status, target);
  }
}

void GiveTimes(NativeFile file, const FileStamp& stamp) noexcept {
  const timespec times[2] = {
      {static_cast<time_t>(stamp.accessed.seconds), static_cast<long>(stamp.accessed.nanoseconds)},
      {static_cast<time_t>(stamp.modified.seconds), static_cast<long>(stamp.modified.nanoseconds)}};
  ::futimens(Descriptor(file), times);
}

void FlushTemporary(TemporaryFile& temporary, const std::string& target) {
  if (::fsync(Descriptor(temporary.file)) != 0) throw CodecError(Operation::kWrite, target, errno);
}

void NameTemporary(TemporaryFile& temporary, const std::string& target, Replace replace) {
  const int descriptor = Descriptor(temporary.file);
  const int folder = Descriptor(temporary.folder);
  const std::string name = NameOf(target);
  // An unnamed file takes a free name directly; only a taken one that may
  // be replaced needs a name of our own first, as a link cannot replace.
  if (temporary.path.empty() && !LinkUnnamed(descriptor, folder, name, target)) {
    if (replace == Replace::kRefused) throw CodecError(Reason::kAlreadyExists, target);
    // That name could never be removed from an append-only folder.
    if (AppendOnly(folder)) throw CodecError(Reason::kAppendOnlyFolder, target);
    LinkUnderTemporaryName(temporary, target);
  }
  if (!temporary.path.empty()) {
    if (replace == Replace::kRefused) {
      RenameWithoutReplacing(folder, temporary.path, name, target);
    } else if (::renameat(folder, temporary.path.c_str(), folder, name.c_str()) != 0) {
      throw CodecError(Operation::kRename, target, errno);
    }
    DropPartialName(folder, temporary.path);
  }
  temporary.path.clear();
  const int closed = ::close(descriptor);
  temporary.file = kNoFile;
  if (closed != 0) throw CodecError(Operation::kWrite, target, errno);
}

void FlushFolder(const TemporaryFile& temporary, const std::string& target) {
  // Some file systems cannot sync a folder (EINVAL); they keep no separate
  // folder state to lose either.
  if (::fsync(Descriptor(temporary.folder)) != 0 && errno != EINVAL)
    throw CodecError(Reason::kFolderNotFlushed, target);
}

FileIdentity FolderIdentity(const TemporaryFile& temporary) {
  struct stat info {};
  if (::fstat(Descriptor(temporary.folder), &info) != 0) return {};
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

std::string DiscardTemporary(TemporaryFile& temporary, const std::string& target) noexcept {
  std::string left;
  if (temporary.file != kNoFile) ::close(Descriptor(temporary.file));
  if (!temporary.path.empty()) {
    if (::unlinkat(Descriptor(temporary.folder), temporary.path.c_str(), 0) != 0 &&
        errno != ENOENT) {
      const auto slash = target.find_last_of('/');
      left = target.substr(0, slash == std::string::npos ? 0 : slash + 1) + temporary.path;
    }
    DropPartialName(Descriptor(temporary.folder), temporary.path);
  }
  if (temporary.folder != kNoFile) ::close(Descriptor(temporary.folder));
  temporary = {};
  return left;
}

}  // namespace vorsel::codec::platform
