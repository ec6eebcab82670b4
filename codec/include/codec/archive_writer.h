// Writes a ".HUF" archive from finished coder tables.
//
// Needs the tables filled from the source it is given and a sink that is
// only appended to; returns the archive's size; throws CodecError. The
// calling thread writes the sink and reports progress; the workers only
// read the source and pack codes.
#pragma once

#include <cstdint>

#include "codec/byte_sink.h"
#include "codec/byte_source.h"
#include "codec/coder_tables.h"
#include "codec/progress.h"
#include "codec/thread_count.h"

namespace vorsel::codec {

// Writes the header, the node records and the packed codes of every byte of
// `source` (read again from its start) to `sink`, and returns the archive's
// size. `tables` must have been filled from the same source by
// CountFrequencies, SortRange(0, 255), BuildTree and AssignCodes. Throws
// CodecError{kSourceChanged} when the source no longer holds the bytes that
// were counted, and kIo or kCancelled as the source, the sink and the
// progress callback say. The sink is only appended to, so it may be a pipe.
// With two threads or more and tables counted in parallel, the pieces are
// encoded in parallel; the archive's bytes are the same for every thread
// count. Progress and the sink are used from the calling thread only.
std::uint64_t EncodeArchive(const CoderTables& tables, ByteSource& source, ByteSink& sink,
                            const Progress& progress = {}, unsigned threads = kEveryCore);

}  // namespace vorsel::codec
