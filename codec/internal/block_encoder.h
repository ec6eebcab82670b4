// Packs the codes of a block of source bytes, with the fastest loop that
// the finished tables allow (ChooseEncoderLoop), chosen once per run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "bit_packer.h"
#include "codec/coder_tables.h"
#include "speed_choices.h"

namespace vorsel::codec {

class BlockEncoder {
 public:
  // Builds the loop's tables from `tables`, which must outlive the encoder
  // and have their codes assigned.
  explicit BlockEncoder(const CoderTables& tables);
  // The same with `loop`, which must be ChooseEncoderLoop(tables) or
  // kLongCodes. That one takes any tables; it is chosen only for trees
  // deeper than 56 bits, which only sources of about 10^11 bytes grow, so
  // its test asks for it by name.
  BlockEncoder(const CoderTables& tables, EncoderLoop loop);
  ~BlockEncoder();
  BlockEncoder(const BlockEncoder&) = delete;
  BlockEncoder& operator=(const BlockEncoder&) = delete;

  // Puts the codes of data[0..size) into `packer`, flushing as it goes, so
  // that at most 7 bits stay pending. The output needs room for 8 × size
  // bytes and 8 bytes of slack. Returns false when a byte has no code (it
  // did not occur when the source was counted). Safe to call from several
  // threads at once, each with its own packer.
  bool Encode(const std::uint8_t* data, std::size_t size, BitPacker& packer) const;

  EncoderLoop loop() const { return loop_; }

 private:
  struct ByteCodes;
  struct PairCodes;
  struct FixedCodes;

  const CoderTables& tables_;
  EncoderLoop loop_;
  std::unique_ptr<const ByteCodes> bytes_;
  std::unique_ptr<const PairCodes> pairs_;
  std::unique_ptr<const FixedCodes> fixed_;
};

}  // namespace vorsel::codec
