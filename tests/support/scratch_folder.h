// A fresh folder of one test under the system's temporary folder, removed
// with all it holds when the test ends. Plain C++, for the suites that run
// without Qt; its name is random, so that parallel runs never meet.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace vorsel::test_support {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::random_device seed;
    do {
      path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(seed()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchFolder() {
    // A test may have locked the folder; its owner can always unlock it.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vorsel::test_support
