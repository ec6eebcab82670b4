// Vorsel's static Huffman codec, the whole road in one call each way.
//
// Compress:   CoderTables (made empty), CountFrequencies (coder_tables.h)
//             SortRange(0, 255), BuildTree, AssignCodes
//             EncodeArchive (archive_writer.h)
// Decompress: ReadNodeTable, DecodeDataPart (archive_reader.h)
// Look:       ListSourceCodes, ListArchiveCodes, CountArchiveCodes
//             (code_listing.h): the codes, tree and totals, for people
//
// Inputs are ByteSources (source_file.h, or memory), outputs ByteSinks
// (target_file.h writes atomically, byte_sink.h has memory, buffer and
// descriptor sinks). Errors are CodecError (codec_error.h).
//
// Threads: a run uses `threads` threads (kEveryCore: one per core the process may use)
// for the passes over long inputs; the output is the same for every count.
// The calling thread reports progress and writes to the sink while workers
// read and code; into a sink that takes placements (a buffer) the workers
// put their output themselves. A cancel stops them all. Runs share nothing: several may
// go at once, each with its own source, sink and CoderTables.
//
// Where things are: the headers in codec/ (this one and its neighbours,
// codec/platform/ for the system calls huf shares) are all that other
// folders include, and each opens with what it needs, returns and its thread
// rules:
//   the road        codec.h, coder_tables.h (counts, tree, codes),
//                   archive_writer.h, archive_reader.h, archive_format.h (the
//                   ".HUF" layout byte for byte)
//   input, output   byte_source.h, source_file.h, byte_sink.h, target_file.h
//   a run's frame   progress.h, thread_count.h, codec_error.h
//   for people      code_listing.h, code_listing_csv.h, merge_history.h (the
//                   merges of one tree build), byte_value_text.h
//   the system      platform/file_system.h, platform/partial_names.h,
//                   platform/unnamed_file.h; on Windows platform/wide_text.h
//                   and platform/win32_error.h
// Everything else, the sources included, is in codec/internal/, which only
// the library and the tests of its pieces (through vorsel_codec_internal)
// see. Its loops, where a run's time goes:
//   sharing out     source_pieces.h (how the parallel passes cut a source),
//                   worker_team.h, ordered_slots.h, parallel_passes.h (both
//                   passes of a compression on one team)
//   counting        pair_counter.h (two bytes at a time), parallel_count.h
//   encoding        block_encoder.h (a loop per shape of the code table),
//                   bit_packer.h, byte_map.h (codes of one length, with
//                   vector instructions), parallel_encode.h
//   restoring       tree_shape.h (what the tree allows), span_decoder.h,
//                   interleaved_walks.h (its hot loop), lookup_table.h,
//                   tree_step.h, walk_marks.h, parallel_decode.h
//   choosing        speed_choices.h: the thresholds that pick a run's loops
//                   and tables, none of which changes an archive byte;
//                   processor_features.h: the instructions the loops may use
#pragma once

#include <cstdint>

#include "codec/byte_sink.h"
#include "codec/byte_source.h"
#include "codec/progress.h"
#include "codec/thread_count.h"

namespace vorsel::codec {

struct RunResult {
  std::uint64_t bytes_in = 0;
  std::uint64_t bytes_out = 0;
};

// Compresses all of `source` into `sink`. Progress runs over both passes:
// done goes from 0 to 2 × the source's length.
RunResult Compress(ByteSource& source, ByteSink& sink, const Progress& progress = {},
                   unsigned threads = kEveryCore);

// Restores the archive `source` into `sink`.
RunResult Decompress(ByteSource& source, ByteSink& sink, const Progress& progress = {},
                     unsigned threads = kEveryCore);

}  // namespace vorsel::codec
