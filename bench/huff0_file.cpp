// vorsel_huff0_file: huff0 as a whole program, file to file, the peer of
// `huf FILE` and `huf -d FILE.HUF` in the bench. It reads IN with read() in
// blocks of 128 KiB, codes each on one thread with a table of its own (the
// blocks and frame of huff0_peer.h), writes OUT with write() and flushes it
// to disk before closing it, as huf flushes its output before naming it; like
// huf, it has the disk start writing every 8 MiB of output while it runs, so
// that the flush waits for the last stretch only.
// A failed run removes OUT only when the run created it: an OUT that was
// there before (a file of the user's, a device such as /dev/null, a pipe)
// stays where it is. A device or a pipe has no copy on disk to flush.
//
//   vorsel_huff0_file -c IN OUT    compress
//   vorsel_huff0_file -d IN OUT    restore
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "huff0_peer.h"

namespace vorsel::bench {
namespace {

// As often as huf's target files start their write-back.
constexpr std::size_t kWriteBackBytes = std::size_t{8} << 20;

// `fd`, the result of opening `path`; throws when the open failed.
int Opened(const std::string& path, int fd) {
  if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  return fd;
}

class Descriptor {
 public:
  // Takes over `fd`, open on `path`.
  Descriptor(const std::string& path, int fd) : path_(path), fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  const std::string& path() const { return path_; }

  // Reads `size` bytes into `into`, fewer only where the file ends; returns
  // how many were read.
  std::size_t ReadUpTo(std::uint8_t* into, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t got = ::read(fd_, into + done, size - done);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("cannot read " + path_ + ": " + std::strerror(errno));
      }
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  // Writes every byte of `parts`, in order, in as few calls as the system allows.
  void WriteAll(std::span<iovec> parts) {
    while (!parts.empty()) {
      const ssize_t put = ::writev(fd_, parts.data(), static_cast<int>(parts.size()));
      if (put < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
      }
      written_ += static_cast<std::size_t>(put);
      auto left = static_cast<std::size_t>(put);
      while (!parts.empty() && left >= parts.front().iov_len) {
        left -= parts.front().iov_len;
        parts = parts.subspan(1);
      }
      if (!parts.empty()) {
        parts.front().iov_base = static_cast<std::uint8_t*>(parts.front().iov_base) + left;
        parts.front().iov_len -= left;
      }
    }
    // Only asked: a failure to write shows at the flush.
    if (written_ - writing_back_ >= kWriteBackBytes) {
      ::sync_file_range(fd_, static_cast<off_t>(writing_back_),
                        static_cast<off_t>(written_ - writing_back_), SYNC_FILE_RANGE_WRITE);
      writing_back_ = written_;
    }
  }

  // Flushes the file to disk, if it is one, and closes it.
  void Commit() {
    struct stat what {};
    if (::fstat(fd_, &what) != 0)
      throw std::runtime_error("cannot look at " + path_ + ": " + std::strerror(errno));
    if (S_ISREG(what.st_mode) && ::fsync(fd_) != 0)
      throw std::runtime_error("cannot flush " + path_ + " to disk: " + std::strerror(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
      throw std::runtime_error("cannot close " + path_ + ": " + std::strerror(errno));
  }

 private:
  std::string path_;
  int fd_;
  std::size_t written_ = 0;
  // Where the write-back asked for so far ends.
  std::size_t writing_back_ = 0;
};

iovec PartOf(std::span<const std::uint8_t> bytes) {
  return {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
}

void Compress(const Descriptor& in, Descriptor& out) {
  Huff0Blocks blocks;
  std::vector<std::uint8_t> block(kHuff0BlockBytes);
  std::vector<std::uint8_t> room(Huff0PackedRoom());
  std::uint8_t header[kHuff0HeaderBytes];
  for (;;) {
    const std::size_t size = in.ReadUpTo(block.data(), block.size());
    if (size == 0) return;
    // A raw block is written from where it was read, not copied.
    const std::span<const std::uint8_t> stored = blocks.Compress({block.data(), size}, room);
    WriteHuff0Header({static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(stored.size())},
                     header);
    iovec parts[] = {PartOf(header), PartOf(stored)};
    out.WriteAll(parts);
    if (size < block.size()) return;
  }
}

void Decompress(const Descriptor& in, Descriptor& out) {
  const auto damaged = [&](const std::string& what) {
    return std::runtime_error(in.path() + ": " + what);
  };
  Huff0Blocks blocks;
  // The stored bytes of one block and the header of the next, read at once.
  std::vector<std::uint8_t> frame(kHuff0BlockBytes + kHuff0HeaderBytes);
  std::vector<std::uint8_t> block(kHuff0BlockBytes);
  std::size_t got = in.ReadUpTo(frame.data(), kHuff0HeaderBytes);
  if (got == 0) return;
  for (;;) {
    if (got < kHuff0HeaderBytes) throw damaged("cut inside a block header");
    const Huff0BlockHeader header = ReadHuff0Header(frame.data());
    if (header.stored_size > kHuff0BlockBytes)
      throw damaged("a block says it stores " + std::to_string(header.stored_size) + " bytes");
    got = in.ReadUpTo(frame.data(), header.stored_size + kHuff0HeaderBytes);
    if (got < header.stored_size) throw damaged("cut inside a block");
    std::span<const std::uint8_t> restored;
    try {
      restored = blocks.Restore(header.original_size, {frame.data(), header.stored_size}, block);
    } catch (const std::runtime_error& error) {
      throw damaged(error.what());
    }
    iovec part[] = {PartOf(restored)};
    out.WriteAll(part);
    if (got == header.stored_size) return;
    // The next header, read behind this block's bytes, goes to the front.
    got -= header.stored_size;
    std::memmove(frame.data(), frame.data() + header.stored_size, got);
  }
}

// The output, and whether this run made it: only then may a failure remove it.
struct Output {
  Descriptor file;
  bool created;
};

Output OpenOutput(const std::string& path) {
  const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (made >= 0 || errno != EEXIST) return {Descriptor(path, Opened(path, made)), true};
  return {Descriptor(path, Opened(path, ::open(path.c_str(), O_WRONLY | O_TRUNC))), false};
}

int Run(std::string_view mode, const std::string& in_path, const std::string& out_path) {
  const Descriptor in(in_path, Opened(in_path, ::open(in_path.c_str(), O_RDONLY)));
  Output out = OpenOutput(out_path);
  try {
    if (mode == "-c")
      Compress(in, out.file);
    else
      Decompress(in, out.file);
    out.file.Commit();
  } catch (...) {
    if (out.created) ::unlink(out_path.c_str());
    throw;
  }
  return 0;
}

}  // namespace
}  // namespace vorsel::bench

int main(int argc, char** argv) {
  if (argc != 4 || (std::string_view(argv[1]) != "-c" && std::string_view(argv[1]) != "-d")) {
    std::fprintf(stderr, "usage: vorsel_huff0_file -c|-d IN OUT\n");
    return 2;
  }
  try {
    return vorsel::bench::Run(argv[1], argv[2], argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorsel_huff0_file: %s\n", error.what());
    return 1;
  }
}
