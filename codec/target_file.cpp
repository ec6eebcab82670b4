/*
 * Sends the output to a temporary made beside the target and names it only in Commit(). One
 * status, taken in the constructor, serves both the refusals and the creation of the temporary, so
 * a refused target throws before a temporary exists.
 */
#include "target_file.h"

#include <cerrno>

#include "codec_error.h"

namespace vorsel::codec {
namespace {

using platform::TargetKind;

// Refuses the targets that must not be written, before any work is done.
void CheckTarget(const std::string& path, const platform::TargetStatus& status, Replace replace) {
  // An absent target has nothing to replace, so the checks below are only for an existing one.
  if (status.kind == TargetKind::kAbsent) return;
  if (status.kind == TargetKind::kFolder) throw CodecError(Operation::kCreate, path, EISDIR);
  if (status.kind == TargetKind::kOther) throw CodecError(Reason::kNotReplaceable, path);
  if (replace == Replace::kRefused) throw CodecError(Reason::kAlreadyExists, path);
  if (status.read_only) throw CodecError(Operation::kCreate, path, EACCES);
  if (status.replace_forbidden) throw CodecError(Reason::kStickyFolder, path);
}

}  // namespace

TargetFile::TargetFile(std::string path, Replace replace)
    : path_(std::move(path)), replace_(replace) {
  const platform::TargetStatus status = platform::InspectTarget(path_);
  CheckTarget(path_, status, replace_);
  temporary_ = platform::CreateTemporaryBeside(path_, status);
}

TargetFile::~TargetFile() { platform::DiscardTemporary(temporary_); }

void TargetFile::Write(std::span<const std::uint8_t> bytes) {
  platform::WriteAll(temporary_.file, bytes, path_);
  // Added after WriteAll() returns, so a write that throws leaves the length as it was.
  length_ += bytes.size();
}

void TargetFile::Commit() { platform::CommitTemporary(temporary_, path_, replace_); }

}  // namespace vorsel::codec
