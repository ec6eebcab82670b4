#include "codec/target_file.h"

#include <cerrno>

#include "codec/codec_error.h"

namespace vorsel::codec {
namespace {

using platform::TargetKind;

// Refuses the targets that must not be written, before any work is done.
void CheckTarget(const std::string& path, const platform::TargetStatus& status, Replace replace) {
  // Nothing can be made in an immutable folder: say why before the work.
  if (status.kind == TargetKind::kAbsent && status.unchangeable)
    throw CodecError(Reason::kUnchangeable, path);
  if (status.kind == TargetKind::kAbsent) return;
  if (status.kind == TargetKind::kFolder) throw CodecError(Operation::kCreate, path, EISDIR);
  if (status.kind == TargetKind::kOther) throw CodecError(Reason::kNotReplaceable, path);
  if (replace == Replace::kRefused) throw CodecError(Reason::kAlreadyExists, path);
  if (status.read_only) throw CodecError(Operation::kCreate, path, EACCES);
  if (status.replace_forbidden) throw CodecError(Reason::kStickyFolder, path);
  if (status.unchangeable) throw CodecError(Reason::kUnchangeable, path);
  if (status.folder_append_only) throw CodecError(Reason::kAppendOnlyFolder, path);
}

}  // namespace

TargetFile::TargetFile(std::string path, Replace replace, std::optional<platform::FileStamp> stamp)
    : path_(std::move(path)),
      replace_(replace),
      stamp_(stamp),
      temporary_(platform::OpenOutputFolder(path_)) {
  try {
    const platform::TargetStatus status = platform::InspectTarget(temporary_, path_);
    CheckTarget(path_, status, replace_);
    platform::CreateTemporaryBeside(temporary_, path_, status, stamp_);
  } catch (...) {
    platform::DiscardTemporary(temporary_, path_);
    throw;
  }
}

TargetFile::~TargetFile() { platform::DiscardTemporary(temporary_, path_); }

std::string TargetFile::Discard() { return platform::DiscardTemporary(temporary_, path_); }

void TargetFile::Write(std::span<const std::uint8_t> bytes) {
  platform::WriteAll(temporary_.file, bytes, path_);
  length_ += bytes.size();
  // The disk writes what the run has made while the run goes on, so the
  // flush at the commit waits only for the last stretch.
  if (length_ - written_back_ >= kWriteBackStretch) {
    platform::StartWritingBack(temporary_.file, written_back_, length_ - written_back_);
    written_back_ = length_;
  }
}

void TargetFile::Commit() {
  GiveStampsTimes();
  Flush();
  Name();
  FlushFolder();
}

void TargetFile::StartFlushing() {
  GiveStampsTimes();
  platform::StartWritingBack(temporary_.file, written_back_, length_ - written_back_);
  written_back_ = length_;
}

void TargetFile::Flush() { platform::FlushTemporary(temporary_, path_); }

void TargetFile::Name() { platform::NameTemporary(temporary_, path_, replace_); }

void TargetFile::FlushFolder() { platform::FlushFolder(temporary_, path_); }

platform::FileIdentity TargetFile::FolderIdentity() const {
  return platform::FolderIdentity(temporary_);
}

void TargetFile::GiveStampsTimes() {
  // Every write sets the modification time: the stamp's comes after the last.
  if (stamp_) platform::GiveTimes(temporary_.file, *stamp_);
}

}  // namespace vorsel::codec
