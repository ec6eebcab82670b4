// huf given inputs and outputs it cannot use: every refusal names the file and
// the reason, exits with 1, and leaves the folder exactly as it was: no
// hidden temporary file, an existing output untouched, the source unchanged.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

enum class EntryKind { kFile, kFolder, kFifo };

// One thing in the work folder before the run.
struct Entry {
  EntryKind kind;
  std::string name;
  std::string contents = {};  // of a file
};

struct FaultCase {
  std::string label;
  std::vector<Entry> before;
  Names arguments;
  std::string error;  // the whole of standard error
};

// The full path of `program` on $PATH, or nothing.
std::optional<std::string> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

class HufFaultsTest : public HufProcessTest {
 protected:
  void Arrange(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
      const fs::path path = work_ / entry.name;
      switch (entry.kind) {
        case EntryKind::kFile:
          Write(entry.name, entry.contents);
          fs::permissions(path, fs::perms(0644));
          break;
        case EntryKind::kFolder:
          fs::create_directories(path);
          break;
        case EntryKind::kFifo:
          ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << entry.name;
          break;
      }
    }
  }

  // Every name under the work folder with its type, mode and a digest of its
  // contents.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(work_)) {
      const fs::file_status status = entry.symlink_status();
      std::ostringstream description;
      description << "type " << static_cast<int>(status.type()) << ", mode " << std::oct
                  << static_cast<int>(status.permissions());
      if (status.type() == fs::file_type::regular) {
        const std::string contents = ReadPath(entry.path());
        description << ", " << std::dec << contents.size() << " bytes, hash " << std::hex
                    << std::hash<std::string>()(contents);
      }
      snapshot[fs::relative(entry.path(), work_)] = description.str();
    }
    return snapshot;
  }

  // An archive of `contents`, made by huf itself.
  std::string ArchiveOf(const std::string& contents) {
    Write("scratch", contents);
    const Outcome packed = Huf({"-c"}, "scratch");
    EXPECT_EQ(packed.status, 0) << packed.err;
    fs::remove(work_ / "scratch");
    return packed.out;
  }

  // Runs each case in a clean work folder, through `prefix` (another program
  // that starts huf) when there is one.
  void ExpectRefusals(const std::vector<FaultCase>& cases, bool lock_folder,
                      const Names& prefix = {}) {
    for (const FaultCase& fault : cases) {
      SCOPED_TRACE(fault.label);
      Clear();
      Arrange(fault.before);
      if (lock_folder) fs::permissions(work_, fs::perms(0555));
      const auto before = Snapshot();

      Names argv = prefix;
      argv.push_back(HUF_PATH);
      argv.insert(argv.end(), fault.arguments.begin(), fault.arguments.end());
      const Outcome outcome = Run(argv);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, fault.error);
      EXPECT_EQ(Snapshot(), before);
      fs::permissions(work_, fs::perms(0755));
    }
  }
};

TEST_F(HufFaultsTest, RefusesSourcesAndTargetsItCannotUse) {
  const std::string archive = ArchiveOf(SkewedText(5'000));
  const Entry notes{EntryKind::kFile, "notes.txt", SkewedText(5'000)};
  const std::vector<FaultCase> cases = {
      {"a folder as the source",
       {{EntryKind::kFolder, "notes"}},
       {"notes"},
       "huf: notes: cannot open: Is a directory\n"},
      {"a folder as the archive",
       {{EntryKind::kFolder, "notes.HUF"}},
       {"-d", "notes.HUF"},
       "huf: notes.HUF: cannot open: Is a directory\n"},
      // The outputs are named in the work folder, where a stray one shows.
      {"/dev/zero as the source",
       {},
       {"-o", "zero.HUF", "/dev/zero"},
       "huf: /dev/zero: not a regular file\n"},
      {"/dev/null as the source",
       {},
       {"-o", "null.HUF", "/dev/null"},
       "huf: /dev/null: not a regular file\n"},
      {"/dev/zero as the archive",
       {},
       {"-d", "-o", "zero", "/dev/zero"},
       "huf: /dev/zero: not a regular file\n"},
      {"a FIFO as the source",
       {{EntryKind::kFifo, "pipe"}},
       {"pipe"},
       "huf: pipe: not a regular file\n"},
      {"a FIFO as the archive",
       {{EntryKind::kFifo, "pipe.HUF"}},
       {"-d", "pipe.HUF"},
       "huf: pipe.HUF: not a regular file\n"},
      {"a source deleted before the run, its old archive kept",
       {{EntryKind::kFile, "gone.HUF", archive}},
       {"-f", "gone"},
       "huf: gone: cannot open: No such file or directory\n"},
      {"an archive deleted before the run, the old restored file kept",
       {{EntryKind::kFile, "gone", "old"}},
       {"-df", "gone.HUF"},
       "huf: gone.HUF: cannot open: No such file or directory\n"},
      {"an archive name that is a folder",
       {notes, {EntryKind::kFolder, "notes.txt.HUF/inner"}, {EntryKind::kFile, "notes.txt.HUF/x"}},
       {"-f", "notes.txt"},
       "huf: notes.txt.HUF: cannot create: Is a directory\n"},
      {"a restored name that is a folder",
       {{EntryKind::kFile, "notes.HUF", archive}, {EntryKind::kFolder, "notes"}},
       {"-df", "notes.HUF"},
       "huf: notes: cannot create: Is a directory\n"},
  };
  ExpectRefusals(cases, false);
}

TEST_F(HufFaultsTest, RefusesAFolderThatMayNotBeWritten) {
  // Permission bits do not stop root, so root runs huf as nobody.
  Names as_nobody;
  if (::geteuid() == 0) {
    const std::optional<std::string> setpriv = FindOnPath("setpriv");
    if (!setpriv) GTEST_SKIP() << "running as root and setpriv (util-linux) is missing";
    as_nobody = {*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
    // nobody must reach the work folder to read the source.
    fs::permissions(root_, fs::perms(0755));
  }
  const std::string archive = ArchiveOf(SkewedText(5'000));
  const Entry notes{EntryKind::kFile, "notes.txt", SkewedText(5'000)};
  const std::vector<FaultCase> cases = {
      {"a new archive",
       {notes},
       {"notes.txt"},
       "huf: notes.txt.HUF: cannot create: Permission denied\n"},
      {"an archive that replaces one",
       {notes, {EntryKind::kFile, "notes.txt.HUF", archive}},
       {"-f", "notes.txt"},
       "huf: notes.txt.HUF: cannot create: Permission denied\n"},
      {"a restored file that replaces one",
       {{EntryKind::kFile, "notes.HUF", archive}, {EntryKind::kFile, "notes", "old"}},
       {"-df", "notes.HUF"},
       "huf: notes: cannot create: Permission denied\n"},
  };
  ExpectRefusals(cases, true, as_nobody);
}

}  // namespace
}  // namespace vorsel::cli::huf_test
