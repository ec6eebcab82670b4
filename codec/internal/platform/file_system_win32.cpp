// The file operations on Windows, through the wide (UTF-16) Win32 calls:
// names arrive as UTF-8, every file is binary, sizes and offsets are 64-bit.
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "codec/codec_error.h"
#include "codec/platform/file_system.h"
#include "codec/platform/wide_text.h"
#include "codec/platform/win32_error.h"
#include "platform/temporary_name.h"

namespace vorsel::codec::platform {
namespace {

HANDLE Handle(NativeFile file) { return reinterpret_cast<HANDLE>(file); }
NativeFile Native(HANDLE handle) { return reinterpret_cast<NativeFile>(handle); }

// ReadFile and WriteFile count in 32 bits.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The folder part of `path`, with its trailing separator ("" for the
// current folder), so that a name can be appended as it is.
std::string FolderPrefixOf(const std::string& path) {
  const auto separator = path.find_last_of("/\\");
  if (separator != std::string::npos) return path.substr(0, separator + 1);
  // "C:name" is relative to the current folder of drive C.
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return "";
}

// A fresh temporary name in the folder of `target`, from the system's
// random bytes.
std::string TemporaryName(const std::string& target) {
  unsigned char noise[kTemporaryNoiseBytes];
  if (::BCryptGenRandom(nullptr, noise, sizeof noise, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
    throw CodecError(Operation::kCreate, target, EIO);
  return FolderPrefixOf(target) + TemporaryNameFrom(noise);
}

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle, &information))
    return FileIdentity{
        information.dwVolumeSerialNumber,
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
  // Some handles answer only the newer query (under wine: a file that the
  // parent process opened outside wine).
  FILE_ID_INFO id{};
  if (!::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) return std::nullopt;
  std::uint64_t halves[2];
  static_assert(sizeof halves == sizeof id.FileId.Identifier);
  std::memcpy(halves, id.FileId.Identifier, sizeof halves);
  // NTFS ids fit the low half; ReFS ids use both.
  return FileIdentity{id.VolumeSerialNumber, halves[0] ^ halves[1]};
}

// Opens `path` only to ask about it; folders open too.
// FILETIME counts 100-ns ticks from 1601; FileTime counts from 1970.
constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;

FileTime TimeOf(const FILETIME& time) {
  const std::int64_t ticks =
      static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime) -
      kTicksFrom1601To1970;
  std::int64_t seconds = ticks / kTicksPerSecond;
  std::int64_t rest = ticks % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  return {seconds, rest * 100};
}

FILETIME FileTimeOf(const FileTime& time) {
  const auto ticks = static_cast<std::uint64_t>(time.seconds * kTicksPerSecond +
                                                time.nanoseconds / 100 + kTicksFrom1601To1970);
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

HANDLE OpenForQuery(const std::wstring& path) {
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Moves `from` to the free name `to`; fails with kAlreadyExists when `to` is
// taken, without touching it.
void MoveToFreeName(const std::wstring& from, const std::string& to) {
  if (::MoveFileExW(from.c_str(), WideFromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH)) return;
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
    throw CodecError(Reason::kAlreadyExists, to);
  throw CodecError(Operation::kRename, to, ErrnoFromWin32(error));
}

// `path` made absolute against the current folder.
std::wstring FullPathOf(const std::wstring& path) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(length < size ? length : 0);
  return full.empty() ? path : full;
}

// Puts `from` in the place of `to`. ReplaceFileW keeps what Windows keeps
// with a file (its attributes, its permissions), as POSIX keeps the mode;
// a name that is free by now is simply taken. Full paths: wine's
// ReplaceFileW fails on relative ones (ERROR_DIRECTORY).
void MoveReplacing(const std::wstring& from, const std::string& to) {
  const std::wstring full_from = FullPathOf(from);
  const std::wstring full_to = FullPathOf(WideFromUtf8(to));
  if (::ReplaceFileW(full_to.c_str(), full_from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr))
    return;
  const DWORD error = ::GetLastError();
  if (error != ERROR_FILE_NOT_FOUND)
    throw CodecError(Operation::kRename, to, ErrnoFromWin32(error));
  if (!::MoveFileExW(full_from.c_str(), full_to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw CodecError(Operation::kRename, to, LastErrorAsErrno());
}

}  // namespace

NativeFile StandardInput() { return Native(::GetStdHandle(STD_INPUT_HANDLE)); }
NativeFile StandardOutput() { return Native(::GetStdHandle(STD_OUTPUT_HANDLE)); }

NativeFile OpenForReading(const std::string& path, Streams streams) {
  const std::wstring wide = WideFromUtf8(path);
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // A folder does not open without backup semantics: ERROR_ACCESS_DENIED.
    const int error = LastErrorAsErrno();
    throw CodecError(Operation::kOpen, path, IsFolder(wide) ? EISDIR : error);
  }
  // NUL, CON, COM1 and pipes have no length to count and may never end; a
  // pipe or the console ends when its writer or its user says so.
  const DWORD type = ::GetFileType(handle);
  DWORD console_mode = 0;
  const bool stream = type == FILE_TYPE_PIPE ||
                      (type == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &console_mode) != 0);
  if (type != FILE_TYPE_DISK && !(stream && streams == Streams::kAccepted)) {
    ::CloseHandle(handle);
    throw CodecError(Reason::kNotRegularFile, path);
  }
  return Native(handle);
}

std::size_t ReadSome(NativeFile file, std::span<std::uint8_t> buffer, const std::string& name) {
  DWORD count = 0;
  const DWORD wanted = static_cast<DWORD>(std::min(buffer.size(), kLargestTransfer));
  if (::ReadFile(Handle(file), buffer.data(), wanted, &count, nullptr)) return count;
  const DWORD error = ::GetLastError();
  // A pipe whose writer has finished.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  throw CodecError(Operation::kRead, name, ErrnoFromWin32(error));
}

// A synchronous handle reads at the OVERLAPPED offset, one call at a time,
// and leaves its position after the bytes read: unlike pread(), this moves
// the file's position. Every pass seeks before it reads in order.
std::size_t ReadSomeAt(NativeFile file, std::uint64_t offset, std::span<std::uint8_t> buffer,
                       const std::string& name) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD count = 0;
  const DWORD wanted = static_cast<DWORD>(std::min(buffer.size(), kLargestTransfer));
  if (::ReadFile(Handle(file), buffer.data(), wanted, &count, &at)) return count;
  const DWORD error = ::GetLastError();
  if (error == ERROR_HANDLE_EOF) return 0;
  throw CodecError(Operation::kRead, name, ErrnoFromWin32(error));
}

void SeekTo(NativeFile file, std::uint64_t offset, const std::string& name) {
  LARGE_INTEGER distance{};
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (!::SetFilePointerEx(Handle(file), distance, nullptr, FILE_BEGIN))
    throw CodecError(Operation::kSeek, name, LastErrorAsErrno());
}

std::uint64_t SizeOf(NativeFile file, const std::string& name) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(Handle(file), &size))
    throw CodecError(Operation::kStat, name, LastErrorAsErrno());
  return static_cast<std::uint64_t>(size.QuadPart);
}

FileIdentity IdentityOf(NativeFile file, const std::string& name) {
  // A console or a pipe has no file index, and is no file on a volume: an
  // identity of its own, which no file's identity equals.
  if (::GetFileType(Handle(file)) != FILE_TYPE_DISK)
    return {~std::uint64_t{0}, static_cast<std::uint64_t>(file)};
  const auto identity = IdentityOfHandle(Handle(file));
  if (!identity) throw CodecError(Operation::kStat, name, LastErrorAsErrno());
  return *identity;
}

bool IsRegularFile(NativeFile file) { return ::GetFileType(Handle(file)) == FILE_TYPE_DISK; }

FileStamp StampOf(NativeFile file, const std::string& name) {
  FILETIME accessed{};
  FILETIME modified{};
  if (!::GetFileTime(Handle(file), nullptr, &accessed, &modified))
    throw CodecError(Operation::kStat, name, LastErrorAsErrno());
  FileStamp stamp;
  stamp.accessed = TimeOf(accessed);
  stamp.modified = TimeOf(modified);
  return stamp;
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  const HANDLE handle = OpenForQuery(WideFromUtf8(path));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const auto identity =
      ::GetFileType(handle) == FILE_TYPE_DISK ? IdentityOfHandle(handle) : std::nullopt;
  ::CloseHandle(handle);
  return identity;
}

void Close(NativeFile file) { ::CloseHandle(Handle(file)); }

// Windows has no call that starts a range's write-back without waiting for
// it (FlushFileBuffers waits), so the flush at the commit does it all.
void StartWritingBack(NativeFile, std::uint64_t, std::uint64_t) noexcept {}

void WriteAll(NativeFile file, std::span<const std::uint8_t> bytes, const std::string& name,
              const std::function<bool()>& interrupted) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min(bytes.size() - done, kLargestTransfer));
    if (!::WriteFile(Handle(file), bytes.data() + done, wanted, &count, nullptr))
      throw CodecError(Operation::kWrite, name, LastErrorAsErrno());
    done += count;
    if (done < bytes.size() && interrupted && interrupted()) throw CodecError(Reason::kCancelled);
  }
}

NativeFile OpenCharacterDevice(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  const HANDLE query = OpenForQuery(wide);
  if (query == INVALID_HANDLE_VALUE) return kNoFile;
  const bool device = ::GetFileType(query) == FILE_TYPE_CHAR;
  ::CloseHandle(query);
  if (!device) return kNoFile;
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    throw CodecError(Operation::kCreate, path, LastErrorAsErrno());
  return Native(handle);
}

// Windows names every file by its whole path; there is no folder to hold.
TemporaryFile OpenOutputFolder(const std::string&) { return {}; }

TargetStatus InspectTarget(const TemporaryFile&, const std::string& path) {
  TargetStatus status;
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // A missing folder shows at the creation.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return status;
    throw CodecError(Operation::kCreate, path, ErrnoFromWin32(error));
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status.kind = TargetKind::kFolder;
    return status;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    status.kind = TargetKind::kSymbolicLink;
    return status;
  }
  // Devices answer as files by their attributes; their type tells.
  const HANDLE handle = OpenForQuery(wide);
  const bool on_disk = handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) == FILE_TYPE_DISK;
  if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  status.kind = on_disk ? TargetKind::kRegularFile : TargetKind::kOther;
  status.read_only = on_disk && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return status;
}

// Windows keeps no POSIX permission bits: a stamp gives its times only.
void CreateTemporaryBeside(TemporaryFile& temporary, const std::string& target, const TargetStatus&,
                           const std::optional<FileStamp>&) {
  while (temporary.file == kNoFile) {
    std::string name = TemporaryName(target);
    // CREATE_NEW: never an existing file. No sharing while it is written.
    const HANDLE handle = ::CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      temporary.file = Native(handle);
      temporary.path = std::move(name);
    } else if (const DWORD error = ::GetLastError();
               error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      throw CodecError(Operation::kCreate, target, ErrnoFromWin32(error));
    }
  }
}

void GiveTimes(NativeFile file, const FileStamp& stamp) noexcept {
  const FILETIME accessed = FileTimeOf(stamp.accessed);
  const FILETIME modified = FileTimeOf(stamp.modified);
  ::SetFileTime(Handle(file), nullptr, &accessed, &modified);
}

void FlushTemporary(TemporaryFile& temporary, const std::string& target) {
  if (!::FlushFileBuffers(Handle(temporary.file)))
    throw CodecError(Operation::kWrite, target, LastErrorAsErrno());
}

void NameTemporary(TemporaryFile& temporary, const std::string& target, Replace replace) {
  if (temporary.file != kNoFile) {
    // Renaming needs the file closed: it is open without sharing.
    const bool closed = ::CloseHandle(Handle(temporary.file));
    temporary.file = kNoFile;
    if (!closed) throw CodecError(Operation::kWrite, target, LastErrorAsErrno());
  }
  const std::wstring from = WideFromUtf8(temporary.path);
  if (replace == Replace::kRefused) {
    MoveToFreeName(from, target);
  } else {
    MoveReplacing(from, target);
  }
  temporary.path.clear();
}

void FlushFolder(const TemporaryFile&, const std::string&) {}

FileIdentity FolderIdentity(const TemporaryFile&) { return {}; }

// The temporary file's path is beside `target` already.
std::string DiscardTemporary(TemporaryFile& temporary, const std::string&) noexcept {
  std::string left;
  if (temporary.file != kNoFile) ::CloseHandle(Handle(temporary.file));
  if (!temporary.path.empty() && !::DeleteFileW(WideFromUtf8(temporary.path).c_str()) &&
      ::GetLastError() != ERROR_FILE_NOT_FOUND)
    left = temporary.path;
  temporary.file = kNoFile;
  temporary.path.clear();
  return left;
}

}  // namespace vorsel::codec::platform
