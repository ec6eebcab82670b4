#include "codec/codec.h"

#include "codec/archive_reader.h"
#include "codec/archive_writer.h"
#include "codec/coder_tables.h"
#include "parallel_passes.h"
#include "speed_choices.h"
#include "worker_team.h"

namespace vorsel::codec {

RunResult Compress(ByteSource& source, ByteSink& sink, const Progress& progress, unsigned threads) {
  const std::uint64_t length = source.Length();
  // The two passes each read the whole source; progress runs over both.
  const auto first_pass = [&](std::uint64_t done, std::uint64_t) {
    return !progress || progress(done, 2 * length);
  };
  const auto second_pass = [&](std::uint64_t done, std::uint64_t) {
    return !progress || progress(length + done, 2 * length);
  };
  // One team for both passes: its threads wait between them instead of
  // being started twice.
  WorkerTeam team(CompressionWorkers(length, threads));
  CoderTables tables;
  ParallelPasses::CountFrequencies(tables, source, first_pass, team);
  tables.SortRange(0, 255);
  tables.BuildTree();
  tables.AssignCodes();
  const std::uint64_t written = EncodeArchive(tables, source, sink, second_pass, team);
  return {tables.SourceBytes(), written};
}

RunResult Decompress(ByteSource& source, ByteSink& sink, const Progress& progress,
                     unsigned threads) {
  const DecoderTree tree = ReadNodeTable(source);
  const std::uint64_t restored = DecodeDataPart(tree, source, sink, progress, threads);
  return {source.Length(), restored};
}

}  // namespace vorsel::codec
