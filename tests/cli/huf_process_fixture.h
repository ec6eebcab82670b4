// A fixture that runs the huf program as a child process in a fresh folder
// and reads back its files, its output and its exit status.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_folder.h"

namespace vorsel::cli::huf_test {

namespace fs = std::filesystem;

// Under AddressSanitizer or ThreadSanitizer, memory limits and a hidden
// /proc do not hold.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kSanitized =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kSanitized = false;
#endif

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

using Names = std::vector<std::string>;

// Text-like bytes with a skewed distribution, long enough to span several
// of the codec's blocks.
inline std::string SkewedText(std::size_t size) {
  std::mt19937 random(20240601);
  std::geometric_distribution<int> rank(0.15);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(' ' + rank(random) % 95);
  return text;
}

// File names travel as UTF-8 in std::string; std::filesystem takes them
// from and gives them back in the system's own encoding.
inline fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

class HufProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifdef _WIN32
    // In the form that cmd.exe runs.
    ::_putenv_s("HUF", fs::path(HUF_PATH).make_preferred().string().c_str());
#else
    ::setenv("HUF", HUF_PATH, 1);
#endif
  }

  void SetUp() override { fs::create_directory(work_); }
  void TearDown() override {
    // A test may have locked the work folder; its owner can always unlock it.
    fs::permissions(work_, fs::perms::owner_all, fs::perm_options::add);
  }

  // Runs `argv` in the work folder with standard input from `stdin_path` and
  // standard output into `stdout_path` (both relative to the work folder),
  // or captured when `stdout_path` is empty.
  Outcome Run(const std::vector<std::string>& argv, const std::string& stdin_path = "/dev/null",
              const std::string& stdout_path = "") {
    const std::string out_path = stdout_path.empty() ? Utf8Of(root_ / "stdout") : stdout_path;
    const std::string err_path = Utf8Of(root_ / "stderr");
    Outcome outcome;
    outcome.status = RunChild(argv, work_, {stdin_path, out_path, err_path});
    if (stdout_path.empty()) outcome.out = ReadPath(PathOf(out_path));
    outcome.err = ReadPath(PathOf(err_path));
    return outcome;
  }

  Outcome Huf(std::vector<std::string> arguments, const std::string& stdin_path = "/dev/null",
              const std::string& stdout_path = "") {
    arguments.insert(arguments.begin(), HUF_PATH);
    return Run(arguments, stdin_path, stdout_path);
  }

  void Write(const std::string& name, const std::string& contents) {
    std::ofstream(work_ / PathOf(name), std::ios::binary) << contents;
  }
  std::string Read(const std::string& name) { return ReadPath(work_ / PathOf(name)); }
  static std::string ReadPath(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // The work folder's names, hidden temporary files included.
  Names Listing() {
    Names names;
    for (const auto& entry : fs::directory_iterator(work_))
      names.push_back(Utf8Of(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
  void Clear() {
    for (const auto& entry : fs::directory_iterator(work_)) fs::remove_all(entry.path());
  }

  // A folder of its own for each test: the streams' files beside the work
  // folder in which huf runs.
  const test_support::ScratchFolder scratch_{"huf_test_"};
  const fs::path root_ = scratch_.path();
  const fs::path work_ = root_ / "work";
};

}  // namespace vorsel::cli::huf_test
