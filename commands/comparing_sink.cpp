#include "commands/comparing_sink.h"

#include <algorithm>

namespace vorsel::commands {

ComparingSink::ComparingSink(vorsel::codec::ByteSink& target, const QString& existing_path)
    : target_(target), existing_(existing_path) {
  same_so_far_ = existing_.open(QIODevice::ReadOnly);
}

void ComparingSink::Write(std::span<const std::uint8_t> bytes) {
  target_.Write(bytes);
  if (!same_so_far_) return;
  expected_.resize(bytes.size());
  const qint64 read = existing_.read(expected_.data(), static_cast<qint64>(bytes.size()));
  same_so_far_ = read == static_cast<qint64>(bytes.size()) &&
                 std::equal(bytes.begin(), bytes.end(),
                            reinterpret_cast<const std::uint8_t*>(expected_.data()));
  if (!same_so_far_) existing_.close();
}

bool ComparingSink::matchesExisting() {
  if (!same_so_far_) return false;
  char beyond = 0;
  const bool same = existing_.read(&beyond, 1) == 0;
  // Let go of the file before the target takes its name: Windows refuses to
  // replace a file that is open ("access denied"), and the run failed.
  existing_.close();
  return same;
}

}  // namespace vorsel::commands
