// Passes a run's output on to its target and compares it, as it goes, with
// the file that the target will replace, so that the run knows at its end,
// without reading anything twice, whether the replacement changes a byte.
#pragma once

#include <QFile>
#include <QString>
#include <vector>

#include "codec/byte_sink.h"

namespace vorsel::commands {

class ComparingSink final : public vorsel::codec::ByteSink {
 public:
  // `existing_path` names the file now under the target's name. One that
  // cannot be read counts as different.
  ComparingSink(vorsel::codec::ByteSink& target, const QString& existing_path);

  void Write(std::span<const std::uint8_t> bytes) override;
  const std::string& name() const override { return target_.name(); }

  // After the last write: true when the existing file holds exactly the
  // bytes written, no more and no fewer. Closes the existing file.
  bool matchesExisting();

 private:
  vorsel::codec::ByteSink& target_;
  QFile existing_;
  bool same_so_far_;
  std::vector<char> expected_;
};

}  // namespace vorsel::commands
