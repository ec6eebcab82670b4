#include "target_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "codec_error.h"

namespace vorsel::codec {
namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BareNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TargetFile::TargetFile(std::string path) : path_(std::move(path)) {
  struct stat existing {};
  const bool exists = ::stat(path_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode))
    throw CodecError(ErrorKind::kIo, path_, "cannot create", EISDIR);
  // A file without any write bit counts as read-only even for root, as a
  // read-only file does on the systems whose archives we share.
  if (exists && (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    throw CodecError(ErrorKind::kIo, path_, "cannot create", EACCES);

  // The leading dot hides the temporary file from file managers.
  std::string pattern = FolderOf(path_) + "/." + BareNameOf(path_) + ".XXXXXX";
  descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor_ < 0) throw CodecError(ErrorKind::kIo, path_, "cannot create", errno);
  temporary_path_ = pattern;

  // mkostemp creates the file with mode 0600; give it what a plain create
  // would (0666 less the umask), or the mode of the file it replaces.
  mode_t mode = 0;
  if (exists) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(descriptor_, mode);
}

TargetFile::~TargetFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!temporary_path_.empty()) ::unlink(temporary_path_.c_str());
}

void TargetFile::Write(std::span<const std::uint8_t> bytes) {
  WriteAll(descriptor_, bytes, path_);
  length_ += bytes.size();
}

void TargetFile::Commit() {
  if (::fsync(descriptor_) != 0) throw CodecError(ErrorKind::kIo, path_, "write error", errno);
  const int closed = ::close(descriptor_);
  descriptor_ = -1;
  if (closed != 0) throw CodecError(ErrorKind::kIo, path_, "write error", errno);
  if (::rename(temporary_path_.c_str(), path_.c_str()) != 0)
    throw CodecError(ErrorKind::kIo, path_, "cannot create", errno);
  temporary_path_.clear();
}

}  // namespace vorsel::codec
