// The file operations on Linux and other POSIX systems.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "codec/codec_error.h"
#include "codec/platform/file_system.h"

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

// kTemporaryPrefix plus 12 random letters and digits: 36^12 names, so that
// guessing one in a shared folder is hopeless.
std::string TemporaryName(const std::string& folder) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char noise[12];
  if (::getentropy(noise, sizeof noise) != 0) throw CodecError(Operation::kCreate, folder, errno);
  std::string name = folder + "/" + std::string(kTemporaryPrefix);
  for (const unsigned char n : noise) name += kLetters[n % kLetters.size()];
  return name;
}

// The permission bits that the temporary file is created with: those of the
// file it replaces less setuid and setgid, else 0666 for the umask to cut.
mode_t CreationMode(const TargetStatus& status) {
  if (status.kind != TargetKind::kRegularFile) return 0666;
  return static_cast<mode_t>(status.permissions) & 01777;
}

// An unnamed file in `folder` that can be linked in at the commit, or -1
// where the file system (or a kernel without O_TMPFILE) does not offer one.
int CreateUnnamed(const std::string& folder, mode_t mode) {
  const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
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

void SyncFolder(const std::string& target) {
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) throw CodecError(Operation::kWrite, target, errno);
  // Some file systems cannot sync a folder (EINVAL); they keep no separate
  // folder state to lose either.
  const int synced = ::fsync(folder) == 0 || errno == EINVAL ? 0 : errno;
  ::close(folder);
  if (synced != 0) throw CodecError(Operation::kWrite, target, synced);
}

// Moves the named file `from` to `to` only if `to` is free, atomically.
void RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) throw CodecError(Reason::kAlreadyExists, to);
  if (errno != EINVAL && errno != ENOSYS) throw CodecError(Operation::kRename, to, errno);
  // A file system without RENAME_NOREPLACE: link() also refuses a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) throw CodecError(Reason::kAlreadyExists, to);
    throw CodecError(Operation::kRename, to, errno);
  }
  ::unlink(from.c_str());
}

// Names the unnamed file `descriptor` as `to`.
void LinkUnnamed(int descriptor, const std::string& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    if (errno == EEXIST) throw CodecError(Reason::kAlreadyExists, to);
    throw CodecError(Operation::kRename, to, errno);
  }
}

}  // namespace

NativeFile StandardInput() { return STDIN_FILENO; }
NativeFile StandardOutput() { return STDOUT_FILENO; }

NativeFile OpenForReading(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) throw CodecError(Operation::kOpen, path, errno);
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    const int error = errno;
    ::close(descriptor);
    throw CodecError(Operation::kOpen, path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(descriptor);
    if (S_ISDIR(info.st_mode)) throw CodecError(Operation::kOpen, path, EISDIR);
    throw CodecError(Reason::kNotRegularFile, path);
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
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

TargetStatus InspectTarget(const std::string& path) {
  TargetStatus status;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return status;
    throw CodecError(Operation::kCreate, path, errno);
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

  // In a sticky folder only the name's owner, the folder's owner and root
  // may rename over a name; anyone else learns it only at the commit.
  struct stat folder {};
  const uid_t user = ::geteuid();
  status.replace_forbidden = ::stat(FolderOf(path).c_str(), &folder) == 0 &&
                             (folder.st_mode & S_ISVTX) != 0 && user != 0 && user != info.st_uid &&
                             user != folder.st_uid;
  return status;
}

TemporaryFile CreateTemporaryBeside(const std::string& target, const TargetStatus& status) {
  const std::string folder = FolderOf(target);
  const mode_t mode = CreationMode(status);
  TemporaryFile temporary;
  int descriptor = CreateUnnamed(folder, mode);
  while (descriptor < 0) {
    std::string name = TemporaryName(folder);
    descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0) {
      temporary.path = std::move(name);
    } else if (errno != EEXIST) {
      throw CodecError(Operation::kCreate, target, errno);
    }
  }
  temporary.file = descriptor;
  try {
    KeepOwnerAndMode(descriptor, status, target);
  } catch (...) {
    DiscardTemporary(temporary);
    throw;
  }
  return temporary;
}

void CommitTemporary(TemporaryFile& temporary, const std::string& target, Replace replace) {
  const int descriptor = Descriptor(temporary.file);
  if (::fsync(descriptor) != 0) throw CodecError(Operation::kWrite, target, errno);
  if (temporary.path.empty()) {
    if (replace == Replace::kRefused) {
      LinkUnnamed(descriptor, target);
    } else {
      // A link cannot replace a name: link under a name of our own first.
      std::string name;
      for (;;) {
        name = TemporaryName(FolderOf(target));
        try {
          LinkUnnamed(descriptor, name);
          break;
        } catch (const CodecError& error) {
          if (error.reason() != Reason::kAlreadyExists) throw;
        }
      }
      temporary.path = std::move(name);
    }
  }
  if (!temporary.path.empty()) {
    if (replace == Replace::kRefused) {
      RenameWithoutReplacing(temporary.path, target);
    } else if (::rename(temporary.path.c_str(), target.c_str()) != 0) {
      throw CodecError(Operation::kRename, target, errno);
    }
  }
  temporary.path.clear();
  const int closed = ::close(descriptor);
  temporary.file = kNoFile;
  if (closed != 0) throw CodecError(Operation::kWrite, target, errno);
  SyncFolder(target);
}

void DiscardTemporary(TemporaryFile& temporary) noexcept {
  if (temporary.file != kNoFile) ::close(Descriptor(temporary.file));
  if (!temporary.path.empty()) ::unlink(temporary.path.c_str());
  temporary.file = kNoFile;
  temporary.path.clear();
}

}  // namespace vorsel::codec::platform
