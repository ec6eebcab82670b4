/*
 * Wraps libzstd's one-shot calls so that their failures become exceptions. libzstd returns a size
 * or an error code in the same size_t, and Checked tells the two apart before a caller can take a
 * code for a length.
 */
#include "zstd_peer.h"

#include <zstd.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace vorsel::bench {
namespace {

std::size_t Checked(const char* step, std::size_t result) {
  if (ZSTD_isError(result))
    throw std::runtime_error(std::string("zstd ") + step + ": " + ZSTD_getErrorName(result));
  return result;
}

}  // namespace

std::size_t ZstdArchiveCapacity(std::size_t input_size) { return ZSTD_compressBound(input_size); }

std::size_t ZstdCompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive,
                         unsigned workers) {
  // Owned by a unique_ptr because each Checked call below may throw.
  const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(),
                                                                     ZSTD_freeCCtx);
  if (!context) throw std::runtime_error("zstd: no compression context");
  Checked("level", ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, 1));
  // Zero workers compresses on the calling thread; a libzstd built without threads refuses other
  // values, which throws here. Parameters stay in the context, so they are set before
  // ZSTD_compress2.
  Checked("workers", ZSTD_CCtx_setParameter(context.get(), ZSTD_c_nbWorkers, int(workers)));
  return Checked("compress", ZSTD_compress2(context.get(), archive.data(), archive.size(),
                                            input.data(), input.size()));
}

std::size_t ZstdDecompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output) {
  return Checked("decompress",
                 ZSTD_decompress(output.data(), output.size(), archive.data(), archive.size()));
}

}  // namespace vorsel::bench
