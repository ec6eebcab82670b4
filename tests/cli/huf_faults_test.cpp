// huf given inputs and outputs it cannot use: every refusal names the file and
// the reason, exits with 1, and leaves the folder exactly as it was: no
// hidden temporary file, an existing output untouched, the source unchanged.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

enum class EntryKind { kFile, kFolder, kFifo, kSocket, kDevice, kHardLink, kSymbolicLink };

// One thing in the work folder before the run.
struct Entry {
  EntryKind kind;
  std::string name;
  std::string contents = {};  // of a file; for a link, the name it links to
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

// The null device's numbers, for a device node of our own: only root may
// make one, and not in every container.
bool MayMakeDevices(const fs::path& folder) {
  const fs::path probe = folder / "probe";
  const bool made = ::mknod(probe.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
  fs::remove(probe);
  return made;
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
        case EntryKind::kSocket: {
          const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
          sockaddr_un address{};
          address.sun_family = AF_UNIX;
          path.string().copy(address.sun_path, sizeof address.sun_path - 1);
          ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
              << path;
          ::close(socket);
          break;
        }
        case EntryKind::kDevice:
          ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << entry.name;
          break;
        case EntryKind::kHardLink:
          fs::create_hard_link(work_ / entry.contents, path);
          break;
        case EntryKind::kSymbolicLink:
          fs::create_symlink(entry.contents, path);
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

  // Runs each case in a clean work folder (given `folder_mode` for the run)
  // as the command line that `argv` makes of it.
  void ExpectEach(const std::vector<FaultCase>& cases, std::optional<fs::perms> folder_mode,
                  const std::function<Names(const FaultCase&)>& argv) {
    for (const FaultCase& fault : cases) {
      SCOPED_TRACE(fault.label);
      Clear();
      Arrange(fault.before);
      if (folder_mode) fs::permissions(work_, *folder_mode);
      const auto before = Snapshot();

      const Outcome outcome = Run(argv(fault));
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, fault.error);
      EXPECT_EQ(Snapshot(), before);
      fs::permissions(work_, fs::perms(0755));
    }
  }

  // Runs `huf` (the build's, or a command that starts a copy of it) with
  // each case's arguments.
  void ExpectRefusals(const std::vector<FaultCase>& cases, std::optional<fs::perms> folder_mode,
                      const Names& huf = {HUF_PATH}) {
    ExpectEach(cases, folder_mode, [&](const FaultCase& fault) {
      Names argv = huf;
      argv.insert(argv.end(), fault.arguments.begin(), fault.arguments.end());
      return argv;
    });
  }

  // Runs each case's one argument as a shell command line, where $HUF is huf.
  void ExpectShellRefusals(const std::vector<FaultCase>& cases) {
    ExpectEach(cases, std::nullopt, [](const FaultCase& fault) {
      return Names{"/bin/sh", "-c", fault.arguments.at(0)};
    });
  }

  // The command that runs huf as nobody, or huf itself when the user is not
  // root; nothing when root has no setpriv.
  std::optional<Names> AsNobody() {
    if (::geteuid() != 0) return Names{HUF_PATH};
    const std::optional<std::string> setpriv = FindOnPath("setpriv");
    if (!setpriv) return std::nullopt;
    // nobody must reach the work folder to read the source, and huf: the
    // build may lie where only root enters (/root), so nobody runs a copy
    // from the scratch folder.
    fs::permissions(root_, fs::perms(0755));
    const fs::path huf = root_ / "huf";
    fs::copy_file(HUF_PATH, huf, fs::copy_options::overwrite_existing);
    fs::permissions(huf, fs::perms(0755));
    return Names{*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", huf.string()};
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
  ExpectRefusals(cases, std::nullopt);
}

TEST_F(HufFaultsTest, RefusesAFolderThatMayNotBeWritten) {
  // Permission bits do not stop root, so root runs huf as nobody.
  const std::optional<Names> as_nobody = AsNobody();
  if (!as_nobody) GTEST_SKIP() << "running as root and setpriv (util-linux) is missing";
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
  ExpectRefusals(cases, fs::perms(0555), *as_nobody);
  // Standard input, /dev/null here, is copied to be read twice.
  Names in_work_as_tmpdir = *as_nobody;
  in_work_as_tmpdir.insert(in_work_as_tmpdir.end() - 1,
                           {"/usr/bin/env", "TMPDIR=" + work_.string()});
  const std::vector<FaultCase> copies = {
      {"a copy of standard input in a TMPDIR that may not be written",
       {},
       {},
       "huf: standard input: cannot copy into TMPDIR (" + work_.string() +
           "): Permission denied\n"},
  };
  ExpectRefusals(copies, fs::perms(0555), in_work_as_tmpdir);
}

TEST_F(HufFaultsTest, ReplacesOnlyFilesAndLinks) {
  // A device node is written into, as standard output is: see huf_streams_test.
  const Entry notes{EntryKind::kFile, "notes.txt", SkewedText(5'000)};
  const std::vector<FaultCase> cases = {
      {"-f -o onto a FIFO",
       {notes, {EntryKind::kFifo, "pipe"}},
       {"-f", "-o", "pipe", "notes.txt"},
       "huf: pipe: not a regular file or symbolic link; not replaced\n"},
      {"-f -o onto a socket",
       {notes, {EntryKind::kSocket, "socket"}},
       {"-f", "-o", "socket", "notes.txt"},
       "huf: socket: not a regular file or symbolic link; not replaced\n"},
      {"a FIFO under the archive's name, without -f",
       {notes, {EntryKind::kFifo, "notes.txt.HUF"}},
       {"notes.txt"},
       "huf: notes.txt.HUF: not a regular file or symbolic link; not replaced\n"},
  };
  ExpectRefusals(cases, std::nullopt);
}

// A character device named with -o, as zstd -o /dev/null: written into as
// standard output is, with or without -f, and left a device.
TEST_F(HufFaultsTest, WritesIntoADeviceNodeAsIntoStandardOutput) {
  if (!MayMakeDevices(work_)) GTEST_SKIP() << "no device nodes may be made here";
  Arrange({{EntryKind::kFile, "notes.txt", SkewedText(5'000)}, {EntryKind::kDevice, "null"}});
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  const auto before = Snapshot();
  for (const Names& arguments :
       {Names{"-o", "null", "notes.txt"}, Names{"-f", "-o", "null", "notes.txt"},
        Names{"-d", "-o", "null", "notes.txt.HUF"}}) {
    SCOPED_TRACE(arguments.size() == 4 ? "-f" : arguments.front());
    const Outcome outcome = Huf(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(HufFaultsTest, RefusesAStickyFolderThatKeepsAnotherUsersFile) {
  // The owner of the folder and of the file is root; the runner is nobody.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to own the folder and the file";
  const std::optional<Names> as_nobody = AsNobody();
  if (!as_nobody) GTEST_SKIP() << "setpriv (util-linux) is missing";
  const std::string archive = ArchiveOf(SkewedText(5'000));
  const Entry notes{EntryKind::kFile, "notes.txt", SkewedText(5'000)};
  const std::string sticky =
      "cannot create: the folder is sticky and lets only the file's owner replace it\n";
  const std::vector<FaultCase> cases = {
      {"an archive that replaces root's",
       {notes, {EntryKind::kFile, "notes.txt.HUF", archive}},
       {"-f", "notes.txt"},
       "huf: notes.txt.HUF: " + sticky},
      {"a restored file that replaces root's",
       {{EntryKind::kFile, "notes.HUF", archive}, {EntryKind::kFile, "notes", "old"}},
       {"-df", "notes.HUF"},
       "huf: notes: " + sticky},
  };
  ExpectRefusals(cases, fs::perms(01777), *as_nobody);
}

TEST_F(HufFaultsTest, RefusesStandardStreamsItCannotUse) {
  const std::string archive = ArchiveOf(SkewedText(5'000));
  const Entry notes{EntryKind::kFile, "notes.txt", SkewedText(5'000)};
  const Entry notes_archive{EntryKind::kFile, "notes.HUF", archive};
  const std::vector<FaultCase> cases = {
      // Standard output is the input: checked before anything is written.
      {"restoring onto the archive",
       {notes_archive},
       {R"("$HUF" -dc notes.HUF >> notes.HUF)"},
       "huf: stdout: is the input file notes.HUF; nothing written\n"},
      {"compressing onto the source",
       {notes},
       {R"("$HUF" -c notes.txt >> notes.txt)"},
       "huf: stdout: is the input file notes.txt; nothing written\n"},
      {"compressing over the source, opened for reading and writing",
       {notes},
       {R"("$HUF" -c notes.txt 1<>notes.txt)"},
       "huf: stdout: is the input file notes.txt; nothing written\n"},
      {"from a file onto itself as standard input",
       {notes},
       {R"("$HUF" < notes.txt >> notes.txt)"},
       "huf: stdout: is the input file stdin; nothing written\n"},
      {"onto a hard link of the archive",
       {notes_archive, {EntryKind::kHardLink, "link", "notes.HUF"}},
       {R"("$HUF" -dc notes.HUF >> link)"},
       "huf: stdout: is the input file notes.HUF; nothing written\n"},
      // A closed stream would be taken by a file opened later.
      {"standard input closed", {}, {R"("$HUF" <&-)"}, "huf: stdin: is closed; nothing to read\n"},
      {"standard input closed, restoring to a file",
       {},
       {R"("$HUF" -d -o restored <&-)"},
       "huf: stdin: is closed; nothing to read\n"},
      {"standard output closed",
       {notes},
       {R"("$HUF" -c notes.txt >&-)"},
       "huf: stdout: is closed; nowhere to write\n"},
      {"standard output closed, listing",
       {notes_archive},
       {R"("$HUF" -l notes.HUF >&-)"},
       "huf: stdout: is closed; nowhere to write\n"},
      {"standard output closed, the code table",
       {notes},
       {R"("$HUF" --codes notes.txt >&-)"},
       "huf: stdout: is closed; nowhere to write\n"},
  };
  ExpectShellRefusals(cases);
}

// What `huf -t` can and cannot find, as the README and the man page say: the
// format has no length and no checksum, so damage to the header or the tree
// is found and damage to the data restores silently to other bytes.
TEST_F(HufFaultsTest, TestFindsDamageToTheTreeButNotToTheData) {
  const std::string text = SkewedText(5'000);
  const std::string archive = ArchiveOf(text);
  struct Damage {
    const char* label;
    std::function<void(std::string&)> apply;
    int status;  // of huf -t
  };
  const Damage damages[] = {
      {"header cut short", [](std::string& a) { a.resize(4); }, 1},
      {"signature changed", [](std::string& a) { a[2] = 'G'; }, 1},
      {"last-byte bit count above 8", [](std::string& a) { a[3] = 9; }, 1},
      {"a record's position outside the table", [](std::string& a) { a[6] = 0x7F; }, 1},
      {"a data byte changed", [](std::string& a) { a[a.size() / 2] ^= 0x5A; }, 0},
      {"cut short at a byte boundary", [](std::string& a) { a.resize(a.size() - 10); }, 0},
      {"bytes appended", [](std::string& a) { a += "\x33\x44\x55"; }, 0},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.label);
    std::string damaged = archive;
    damage.apply(damaged);
    Write("damaged.HUF", damaged);
    const Outcome tested = Huf({"-t", "damaged.HUF"});
    EXPECT_EQ(tested.status, damage.status) << tested.err;
    if (damage.status == 0) {
      const Outcome restored = Huf({"-dc", "damaged.HUF"});
      EXPECT_EQ(restored.status, 0);
      EXPECT_TRUE(restored.out != text) << "restored the very bytes";
    }
  }
}

// Runs that once ended in success with nothing done, in silence, or in an
// abort: each now says what happened to which file.
TEST_F(HufFaultsTest, SaysWhatWentWrongWhereItOnceSaidNothing) {
  const Entry notes{EntryKind::kFile, "notes.txt", SkewedText(5'000)};
  // One record whose children are the record itself: a tree without a leaf,
  // under which any data decodes to nothing.
  const std::string no_leaf = std::string("HUF\x08\x00\x01", 6) +
                              std::string("\x02\x2C\x02\x2C\x02\x2C\x01\x2C", 8) +
                              std::string(1000, '\x55');
  const Entry no_leaf_archive{EntryKind::kFile, "noleaf.HUF", no_leaf};
  const std::vector<FaultCase> cases = {
      {"--help onto a full device",
       {},
       {R"("$HUF" --help > /dev/full)"},
       "huf: stdout: write error: No space left on device\n"},
      {"-V onto a closed standard output",
       {},
       {R"("$HUF" -V >&-)"},
       "huf: stdout: is closed; nowhere to write\n"},
      {"an archive past the file size limit",
       {notes},
       {R"(ulimit -f 1; "$HUF" notes.txt)"},
       "huf: notes.txt.HUF: write error: File too large\n"},
      // -f would replace the link itself, which is not what it points to.
      {"a symbolic link under the archive's name, without -f",
       {notes, {EntryKind::kSymbolicLink, "notes.txt.HUF", "elsewhere"}},
       {R"("$HUF" notes.txt)"},
       "huf: notes.txt.HUF: already exists\n"},
      {"a tree without a leaf, tested",
       {no_leaf_archive},
       {R"("$HUF" -t noleaf.HUF)"},
       "huf: noleaf.HUF: node 256 is reached twice\n"},
      {"a tree without a leaf, listed",
       {no_leaf_archive},
       {R"("$HUF" -l noleaf.HUF)"},
       "huf: noleaf.HUF: node 256 is reached twice\n"},
      {"a tree without a leaf, tested from a pipe",
       {no_leaf_archive},
       {R"(cat noleaf.HUF | "$HUF" -t)"},
       "huf: stdin: node 256 is reached twice\n"},
      // The copy of an input read twice: which copy, where, and why.
      {"a copy of standard input in a TMPDIR that is not there",
       {},
       {R"(echo hi | TMPDIR=/nonexistent "$HUF" > /dev/null)"},
       "huf: standard input: cannot copy into TMPDIR (/nonexistent): No such file or directory\n"},
      {"a copy of a file whose size says 0 in a TMPDIR that is not there",
       {},
       {R"(TMPDIR=/nonexistent "$HUF" -c /proc/self/status > /dev/null)"},
       "huf: /proc/self/status: cannot copy into TMPDIR (/nonexistent): No such file or "
       "directory\n"},
      // Not "no space": the folder has room.
      {"a copy of standard input past the file size limit",
       {},
       {R"(head -c 300000 /dev/zero | (ulimit -f 100; TMPDIR=/tmp "$HUF" > /dev/null))"},
       "huf: standard input: cannot copy into TMPDIR (/tmp): the copy reached the file size "
       "limit (File too large)\n"},
      // --csv's totals are the report asked for, as stdout's table is.
      {"--csv's totals onto a full standard error",
       {notes},
       {R"("$HUF" --codes --csv notes.txt 2>/dev/full > /dev/null)"},
       ""},
      {"--csv's totals onto a closed standard error",
       {notes},
       {R"("$HUF" --codes --csv notes.txt 2>&- > /dev/null)"},
       ""},
  };
  ExpectShellRefusals(cases);
}

// Attribute flags (chattr) on a file or folder for the lifetime of the
// object, cleared again whatever the test did.
class AttributeFlags {
 public:
  AttributeFlags(const fs::path& path, int flags) : path_(path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int old = 0;
    set_ = file >= 0 && ::ioctl(file, FS_IOC_GETFLAGS, &old) == 0 && [&] {
      int now = old | flags;
      return ::ioctl(file, FS_IOC_SETFLAGS, &now) == 0;
    }();
    error_ = set_ ? "" : std::strerror(errno);
    if (file >= 0) ::close(file);
    old_ = old;
  }
  ~AttributeFlags() {
    if (!set_) return;
    const int file = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0) ::ioctl(file, FS_IOC_SETFLAGS, &old_);
    if (file >= 0) ::close(file);
  }
  AttributeFlags(const AttributeFlags&) = delete;
  AttributeFlags& operator=(const AttributeFlags&) = delete;

  bool set() const { return set_; }
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  bool set_ = false;
  int old_ = 0;
  std::string error_;
};

// A file system of 8 MiB in a file, mounted through a loop device, for the
// flags that the test folder's own file system does not keep; unmounted at
// the end whatever happens.
class LoopMountedExt4 {
 public:
  explicit LoopMountedExt4(const fs::path& root) : mount_point_(root / "ext4") {
    const fs::path image = root / "ext4.img";
    fs::create_directory(mount_point_);
    std::ofstream(image).close();
    fs::resize_file(image, 8 << 20);
    const std::string quiet = " > /dev/null 2>&1";
    mounted_ =
        std::system(("mkfs.ext4 -q -F " + image.string() + quiet).c_str()) == 0 &&
        std::system(
            ("mount -o loop " + image.string() + " " + mount_point_.string() + quiet).c_str()) == 0;
  }
  ~LoopMountedExt4() {
    // A mount left behind would outlive the test's folder.
    if (mounted_) {
      EXPECT_EQ(std::system(("umount " + mount_point_.string()).c_str()), 0) << mount_point_;
    }
  }
  LoopMountedExt4(const LoopMountedExt4&) = delete;
  LoopMountedExt4& operator=(const LoopMountedExt4&) = delete;

  bool mounted() const { return mounted_; }
  const fs::path& path() const { return mount_point_; }

 private:
  fs::path mount_point_;
  bool mounted_ = false;
};

// Folders and files that the system keeps as they are: nothing is replaced
// or removed in an append-only folder, nothing changes in an immutable one.
// Each refusal comes before the work, and leaves no name behind.
TEST_F(HufFaultsTest, RefusesFoldersAndFilesThatKeepTheirNames) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may set the append-only and immutable flags";
  std::optional<LoopMountedExt4> ext4;
  fs::path folder = work_;
  if (!AttributeFlags(work_, 0).set()) {
    ext4.emplace(root_);
    if (!ext4->mounted()) GTEST_SKIP() << "no flags here and no loop-mounted ext4";
    folder = ext4->path();
  }
  const std::string text = SkewedText(5'000);
  const std::string archive = ArchiveOf(text);
  const std::string append_only =
      "cannot create: the folder is append-only, so no name in it can be replaced or removed\n";
  const std::string unchangeable =
      "cannot create: the file or its folder is immutable (or the file append-only)\n";
  struct FlagCase {
    std::string label;
    std::string flagged;  // "." for the folder
    int flags;
    Names arguments;
    std::string error;
    // With /proc hidden, where an unnamed file could never be named and
    // huf would need a name of its own.
    bool without_proc = false;
    // With the folder as TMPDIR, for the copy of standard input.
    bool tmpdir_here = false;
    // And with its unnamed files refused, through strace, as a file system
    // without them would.
    bool without_unnamed_copy = false;
  };
  const std::optional<std::string> strace = FindOnPath("strace");
  const Names without_proc = {
      "/usr/bin/unshare", "-m", "/bin/sh", "-c", "mount -t tmpfs none /proc && exec \"$@\"", "sh"};
  Names probe = without_proc;
  probe.push_back("/bin/true");
  // The sanitizers' runtime in huf needs /proc.
  const bool proc_can_hide = !kSanitized && Run(probe).status == 0;
  const FlagCase cases[] = {
      {"a new archive in an append-only folder, with /proc hidden",
       ".",
       FS_APPEND_FL,
       {"-o", "new.HUF", "notes.txt"},
       "huf: new.HUF: " + append_only,
       true},
      {"an archive that replaces one in an append-only folder",
       ".",
       FS_APPEND_FL,
       {"-f", "notes.txt"},
       "huf: notes.txt.HUF: " + append_only},
      {"a restored file that replaces one in an append-only folder",
       ".",
       FS_APPEND_FL,
       {"-df", "notes.txt.HUF"},
       "huf: notes.txt: " + append_only},
      {"a new archive in an immutable folder",
       ".",
       FS_IMMUTABLE_FL,
       {"-o", "new.HUF", "notes.txt"},
       "huf: new.HUF: " + unchangeable},
      {"an immutable archive, replaced",
       "notes.txt.HUF",
       FS_IMMUTABLE_FL,
       {"-f", "notes.txt"},
       "huf: notes.txt.HUF: " + unchangeable},
      {"an append-only file, replaced by its restored one",
       "notes.txt",
       FS_APPEND_FL,
       {"-df", "notes.txt.HUF"},
       "huf: notes.txt: " + unchangeable},
      {"a copy of standard input in an immutable TMPDIR",
       ".",
       FS_IMMUTABLE_FL,
       {},
       "huf: standard input: cannot copy into TMPDIR (" + folder.string() +
           "): Operation not permitted\n",
       false,
       true},
      // The output's rule: refused before the work, not left for good.
      {"a copy of standard input in an append-only TMPDIR without unnamed files",
       ".",
       FS_APPEND_FL,
       {},
       "huf: standard input: cannot copy into TMPDIR (" + folder.string() +
           "): the folder is append-only and has no unnamed files, so no copy made there could "
           "ever be removed\n",
       false,
       true,
       true},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.without_proc && !proc_can_hide) continue;
    if (c.without_unnamed_copy && !strace) continue;
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    std::ofstream(folder / "notes.txt", std::ios::binary) << text;
    std::ofstream(folder / "notes.txt.HUF", std::ios::binary) << archive;
    Names before;
    for (const auto& entry : fs::directory_iterator(folder)) before.push_back(entry.path());
    Outcome outcome;
    {
      const AttributeFlags flags(folder / c.flagged, c.flags);
      ASSERT_TRUE(flags.set()) << flags.error();
      Names argv = c.without_proc ? without_proc : Names{};
      if (c.without_unnamed_copy) {
        // Only the first open of the folder itself: the one for an unnamed file.
        argv.insert(argv.end(), {*strace, "-o", "/dev/null", "-P", folder.string(), "-e",
                                 "trace=openat", "-e", "inject=openat:error=EOPNOTSUPP:when=1"});
      }
      if (c.tmpdir_here) argv.insert(argv.end(), {"/usr/bin/env", "TMPDIR=" + folder.string()});
      argv.push_back(HUF_PATH);
      argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
      const std::string out = (root_ / "stdout").string();
      const std::string err = (root_ / "stderr").string();
      outcome.status = RunChild(argv, folder, {"/dev/null", out, err});
      outcome.err = ReadPath(err);
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.error);
    Names after;
    for (const auto& entry : fs::directory_iterator(folder)) after.push_back(entry.path());
    EXPECT_EQ(after.size(), before.size()) << "a name was left behind";
    EXPECT_TRUE(ReadPath(folder / "notes.txt") == text);
    EXPECT_TRUE(ReadPath(folder / "notes.txt.HUF") == archive);
  }
  // With unnamed files, an append-only TMPDIR takes the copy and keeps
  // nothing of it.
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const AttributeFlags flags(folder, FS_APPEND_FL);
  ASSERT_TRUE(flags.set()) << flags.error();
  const std::string out = (root_ / "stdout").string();
  const std::string err = (root_ / "stderr").string();
  EXPECT_EQ(RunChild({"/usr/bin/env", "TMPDIR=" + folder.string(), HUF_PATH}, folder,
                     {"/dev/null", out, err}),
            0)
      << ReadPath(err);
  EXPECT_TRUE(fs::is_empty(folder));
}

// Failures that strace injects into the commit, where they cannot be
// arranged otherwise: each names the output, and says whether it is there.
TEST_F(HufFaultsTest, NamesTheOutputWhenItsCommitFails) {
  const std::optional<std::string> strace = FindOnPath("strace");
  if (!strace) GTEST_SKIP() << "strace is missing";
  const std::string text = SkewedText(5'000);
  const std::string archive = ArchiveOf(text);
  struct InjectedCase {
    std::string label;
    std::string injection;
    std::string error;
    bool written;
  };
  const InjectedCase cases[] = {
      // The first link meets the old archive; the second, to a name of
      // huf's own from which to replace it, fails.
      {"the link to the replacing name", "inject=linkat:error=EIO:when=2",
       "huf: notes.txt.HUF: cannot give the finished file its name: Input/output error\n", false},
      {"the flush of the folder after the rename", "inject=fsync:error=EIO:when=2",
       "huf: notes.txt.HUF: written, but the folder could not be flushed to disk\n", true},
  };
  for (const InjectedCase& c : cases) {
    SCOPED_TRACE(c.label);
    Clear();
    Write("notes.txt", text);
    Write("notes.txt.HUF", "old");
    const Outcome outcome =
        Run({*strace, "-o", "/dev/null", "-e", c.injection, HUF_PATH, "-f", "notes.txt"});
    if (outcome.err.starts_with("strace:"))
      GTEST_SKIP() << "strace cannot trace here: " << outcome.err;
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.error);
    EXPECT_EQ(Listing(), (Names{"notes.txt", "notes.txt.HUF"}));
    EXPECT_TRUE(Read("notes.txt.HUF") == (c.written ? archive : "old"));
  }
}

}  // namespace
}  // namespace vorsel::cli::huf_test
