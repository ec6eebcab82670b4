// The codec's speed thresholds and the choices they make, in one place.
//
// None of these choices changes a single archive byte: they pick how fast a
// loop runs, never what it writes. Each is made once per run, before the
// pass starts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorsel::codec {

class CoderTables;
struct TreeShape;

// Sources at least this long repay the pair encoder's table of 65536
// entries; shorter ones use the table of 256, which costs nothing to build.
inline constexpr std::uint64_t kLongInputBytes = std::uint64_t{1} << 18;

// Data parts at least this long repay the decoder's 14-bit lookup table,
// whose build walks 16384 patterns; shorter ones use the 12-bit table.
inline constexpr std::uint64_t kWideLookupDataBytes = std::uint64_t{1} << 20;

// Codes that average at most this many bits a byte leave few byte pairs
// common (about 2^14), so a table indexed by pairs stays in the cache.
inline constexpr double kFewPairsBitsPerByte = 7;

// A shortest code of at most this many bits marks data where the decoder's
// 14-bit table resolves enough more symbols per lookup to pay for itself.
inline constexpr int kShortCodeBits = 6;

// Bytes of input that repay one more thread of a compression; below two
// of these the default runs on the calling thread alone, which is never
// slower than one thread. At 8 MiB a 7.5 MB library compressed on one
// thread at 0.85 GB/s against 1.5-2.5 with 8; at 1 MiB the default went
// from 4 MB on at 0.79 of -T1's time (16 MB: 0.52), and no size from 1 KiB
// on was slower than -T1 (bench/thread_choices.sh).
inline constexpr std::uint64_t kBytesPerWorker = std::uint64_t{1} << 20;

// Restored bytes that repay one more thread of a restore, which also
// builds a table per run and touches buffers of about 2 MiB per worker.
// The restored size is not stored: RestoreThreads bounds it by the data
// part's bits over the shortest code, which for text (3 bits) is about 4 MiB
// of data part a worker. Counting the data part alone gave skewed data
// (a 1-bit code for 95 % of it, 7 bytes restored per byte read) three threads
// for 100 MB on 15 cores, half the speed of 8.
inline constexpr std::uint64_t kRestoredBytesPerWorker = std::uint64_t{12} << 20;

// The threads a run over `bytes` of input uses when `requested` were asked
// for: a count given is taken as it is; kEveryCore gives one thread per
// `per_worker` bytes, at least 1 and at most the usable cores. 1 means the
// single-thread passes.
unsigned ThreadsWorthUsing(std::uint64_t bytes, std::uint64_t per_worker, unsigned requested);

// The threads of a restore of `data_bytes` of data part of an archive whose
// tree has `shape`, when `requested` were asked for (ThreadsWorthUsing over
// the most bytes the data part can restore to).
unsigned RestoreThreads(std::uint64_t data_bytes, const TreeShape& shape, unsigned requested);

// The worker threads of a compression of `bytes` when `requested` were
// asked for: 0 for the single-thread passes, which a source of one piece
// always takes, and at most one per piece (SourcePieces). The calling
// thread counts and packs pieces too, so it is one of the threads asked
// for: the workers are one fewer.
unsigned CompressionWorkers(std::uint64_t bytes, unsigned requested);

// The loop that packs a source's codes.
enum class EncoderLoop {
  kFixedLength,  // every code one length: a byte map (eight codes a put)
  kPairs,        // one load and one put for two bytes; text-like sources
  kGroups,       // four codes between two flushes; every code ≤ 56 bits
  kLongCodes,    // one code at a time through the checked put; deeper trees
};

// The encoder loop for the finished tables of a source.
EncoderLoop ChooseEncoderLoop(const CoderTables& tables);

// Whether counting goes on two bytes at a time, given the counts of the
// first `bytes` bytes (`weight` indexed by byte value).
bool CountInPairs(const std::int64_t* weight, std::uint64_t bytes);

// Bits resolved by one lookup of the decoder's table: 12 (16 KiB, stays in
// the first-level cache) or 14 for long data parts of a whole tree with
// short codes.
int ChooseLookupBits(const TreeShape& shape, std::uint64_t data_bytes);

}  // namespace vorsel::codec
