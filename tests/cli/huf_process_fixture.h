// A fixture that runs the huf program as a child process in a fresh folder
// and reads back its files, its output and its exit status.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace vorsel::cli::huf_test {

namespace fs = std::filesystem;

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

class HufProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ::setenv("HUF", HUF_PATH, 1); }

  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "huf_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    work_ = root_ / "work";
    fs::create_directory(work_);
  }
  void TearDown() override {
    // A test may have locked the work folder; its owner can always unlock it.
    fs::permissions(work_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  // Runs `argv` in the work folder with standard input from `stdin_path` and
  // standard output into `stdout_path` (both relative to the work folder),
  // or captured when `stdout_path` is empty.
  Outcome Run(const std::vector<std::string>& argv, const std::string& stdin_path = "/dev/null",
              const std::string& stdout_path = "") {
    const std::string out_path = stdout_path.empty() ? (root_ / "stdout").string() : stdout_path;
    const std::string err_path = (root_ / "stderr").string();
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
      arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(work_.c_str()) != 0) ::_exit(126);
      const int in = ::open(stdin_path.c_str(), O_RDONLY);
      const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) ::_exit(126);
      ::dup2(in, STDIN_FILENO);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::execv(arguments[0], arguments.data());
      ::_exit(127);
    }
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    Outcome outcome;
    outcome.status =
        WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    if (stdout_path.empty()) outcome.out = ReadPath(out_path);
    outcome.err = ReadPath(err_path);
    return outcome;
  }

  Outcome Huf(std::vector<std::string> arguments, const std::string& stdin_path = "/dev/null",
              const std::string& stdout_path = "") {
    arguments.insert(arguments.begin(), HUF_PATH);
    return Run(arguments, stdin_path, stdout_path);
  }

  void Write(const std::string& name, const std::string& contents) {
    std::ofstream(work_ / name, std::ios::binary) << contents;
  }
  std::string Read(const std::string& name) { return ReadPath(work_ / name); }
  static std::string ReadPath(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // The work folder's names, hidden temporary files included.
  Names Listing() {
    Names names;
    for (const auto& entry : fs::directory_iterator(work_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Clear() {
    for (const auto& entry : fs::directory_iterator(work_)) fs::remove_all(entry.path());
  }

  fs::path root_;
  fs::path work_;
};

}  // namespace vorsel::cli::huf_test
