// The file openers without the window: each way a file becomes current (the
// open dialog, the next-file command, a drop, the command line) on each kind
// of file, against a window that records what it is asked to show. Every
// case starts with an earlier file shown, so a refused open that brings back
// anything of it fails.

#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <optional>
#include <vector>

#include "test_folder.h"
#include "ui/file_opener.h"
#include "ui/opener_window.h"
#include "ui/state/file_messages.h"

// Readable QStrings in the messages of failed expectations.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vorsel::ui {
namespace {

using commands::Panel;

// A picture here is a file that starts with "BM"; any other file named like
// one is damaged.
const QByteArray kPicture = QByteArray("BM") + QByteArray(198, 'p');
const QByteArray kDamagedPicture = QByteArray(200, 'x');
const QByteArray kText = QByteArray(200, 't');
const QByteArray kSmallText = QByteArray(10, 't');
const QString kPictureNote = QStringLiteral("заметка о картинке");

class RecordingWindow final : public OpenerWindow {
 public:
  std::optional<OpenChoice> dialog_answer;
  int filter_asked = 0;  // the filter entry the open dialog was shown with
  QStringList informations;
  QStringList errors;
  std::map<Panel, QString> panels;
  QString status_line;
  QString picture;          // the picture shown, empty while none is
  QString text;             // the text shown, empty while none is
  QString archive_preview;  // the file previewed, empty while none is
  bool centred = false;
  bool lifted = false;
  int file_changes = 0;

  std::optional<OpenChoice> chooseFileToOpen(int filter_index) override {
    filter_asked = filter_index;
    return dialog_answer;
  }
  void showInformation(const QString& message) override { informations.append(message); }
  void runReportingErrors(const std::function<void()>& handler) override {
    try {
      handler();
    } catch (const OpenError& error) {
      errors.append(error.text());
    } catch (const std::exception& error) {
      errors.append(QString::fromUtf8(error.what()));
    }
  }
  void setPanelText(Panel panel, const QString& panel_text) override { panels[panel] = panel_text; }
  QLocale panelLocale() const override { return QLocale(QLocale::Russian); }
  void clearStatusLine() override { status_line.clear(); }
  bool loadPicture(const QString& name, QString* error) override {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || !file.read(2).startsWith("BM")) {
      *error = QStringLiteral("не картинка");
      return false;
    }
    loaded_ = name;
    return true;
  }
  void showLoadedPicture() override {
    picture = loaded_;
    status_line = kPictureNote;
  }
  void centerPicture() override { centred = true; }
  void liftNextFilePicture() override { lifted = true; }
  void hidePicture() override { picture.clear(); }
  void showText(const QString& name) override { text = name; }
  void hideText() override { text.clear(); }
  void startArchivePreview(const QString& name) override { archive_preview = name; }
  void stopArchivePreview() override { archive_preview.clear(); }
  void currentFileChanged() override { ++file_changes; }

  // Forgets what the earlier file asked for, keeping what it shows.
  void StartOver() {
    informations.clear();
    errors.clear();
    centred = false;
    lifted = false;
    file_changes = 0;
  }

 private:
  QString loaded_;
};

// The command line's files are the program's arguments.
enum class Way { kDialog, kArchiveDialog, kNext, kDrop, kArguments };

// What the last file opened comes to.
enum class Outcome {
  kPicture,       // current, shown in the picture view
  kText,          // current, shown in the text preview
  kOther,         // current, nothing shown but what an archive holds
  kSmallText,     // current, shown as a text, with the too-small warning
  kReadOnly,      // not current, nothing shown, the read-only message
  kReadOnlyText,  // not current, still previewed, the read-only message
  kRefused,       // not current, nothing shown, the error box
};

struct OpenCase {
  const char* title;
  Way way;
  const char* earlier;             // opened first, by a drop
  std::vector<const char*> names;  // the files opened; the last is checked
  Outcome outcome;
};

std::ostream& operator<<(std::ostream& out, const OpenCase& open_case) {
  return out << open_case.title;
}

const OpenCase kCases[] = {
    {"dialog_picture", Way::kDialog, "earlier.txt", {"a.bmp"}, Outcome::kPicture},
    {"dialog_text", Way::kDialog, "earlier.bmp", {"note.txt"}, Outcome::kText},
    {"dialog_other", Way::kDialog, "earlier.bmp", {"data.bin"}, Outcome::kOther},
    {"dialog_missing", Way::kDialog, "earlier.bmp", {"gone.txt"}, Outcome::kRefused},
    {"dialog_folder", Way::kDialog, "earlier.bmp", {"folder.bmp"}, Outcome::kRefused},
    {"dialog_read_only_picture", Way::kDialog, "earlier.bmp", {"locked.bmp"}, Outcome::kReadOnly},
    {"dialog_read_only_text", Way::kDialog, "earlier.bmp", {"locked.txt"}, Outcome::kReadOnlyText},
    {"dialog_damaged_picture", Way::kDialog, "earlier.txt", {"damaged.bmp"}, Outcome::kRefused},
    {"dialog_small_text_warns", Way::kDialog, "earlier.bmp", {"small.txt"}, Outcome::kSmallText},
    {"archive_entry_picture", Way::kArchiveDialog, "earlier.txt", {"a.bmp"}, Outcome::kOther},
    {"next_picture", Way::kNext, "0.bmp", {"b.bmp"}, Outcome::kPicture},
    {"next_text", Way::kNext, "0.txt", {"note.txt"}, Outcome::kText},
    {"next_other", Way::kNext, "0.bin", {"data.bin"}, Outcome::kOther},
    {"next_damaged_picture", Way::kNext, "0.bmp", {"damaged.bmp"}, Outcome::kRefused},
    {"next_read_only_picture", Way::kNext, "0.bmp", {"locked.bmp"}, Outcome::kReadOnly},
    {"drop_picture", Way::kDrop, "earlier.txt", {"a.bmp"}, Outcome::kPicture},
    {"drop_text", Way::kDrop, "earlier.bmp", {"note.txt"}, Outcome::kText},
    {"drop_other", Way::kDrop, "earlier.bmp", {"data.bin"}, Outcome::kOther},
    {"drop_missing", Way::kDrop, "earlier.txt", {"gone.bmp"}, Outcome::kRefused},
    {"drop_folder", Way::kDrop, "earlier.bmp", {"folder.bmp"}, Outcome::kRefused},
    {"drop_read_only_text", Way::kDrop, "earlier.bmp", {"locked.txt"}, Outcome::kReadOnlyText},
    {"drop_damaged_picture", Way::kDrop, "earlier.bmp", {"damaged.bmp"}, Outcome::kRefused},
    {"arguments_last_wins", Way::kArguments, "earlier.bmp", {"a.bmp", "note.txt"}, Outcome::kText},
    {"arguments_then_picture",
     Way::kArguments,
     "earlier.bmp",
     {"note.txt", "a.bmp"},
     Outcome::kPicture},
    {"arguments_stop_at_missing",
     Way::kArguments,
     "earlier.txt",
     {"gone.txt", "a.bmp"},
     Outcome::kRefused},
    {"arguments_read_only", Way::kArguments, "earlier.txt", {"locked.bmp"}, Outcome::kReadOnly},
};

class FileOpenerTest : public testing::TestWithParam<OpenCase> {
 protected:
  void SetUp() override {
    for (const char* name : {"earlier.bmp", "0.bmp", "a.bmp", "b.bmp", "locked.bmp"}) {
      folder_.Write(QString::fromLatin1(name), kPicture);
    }
    for (const char* name :
         {"earlier.txt", "0.txt", "note.txt", "locked.txt", "0.bin", "data.bin"}) {
      folder_.Write(QString::fromLatin1(name), kText);
    }
    folder_.Write(QStringLiteral("damaged.bmp"), kDamagedPicture);
    folder_.Write(QStringLiteral("small.txt"), kSmallText);
    folder_.MakeReadOnly(QStringLiteral("locked.bmp"));
    folder_.MakeReadOnly(QStringLiteral("locked.txt"));
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder.bmp")));
  }

  // Only the earlier file and the one stepped to lie in the folder of a
  // next-file case, so the step is known.
  void KeepOnly(const QString& earlier, const QString& next) {
    for (const QString& name : QDir(folder_.path()).entryList(QDir::Files)) {
      if (name == earlier || name == next) continue;
      // Windows deletes no read-only file.
      const QString path = folder_.Path(name);
      ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
      ASSERT_TRUE(QFile::remove(path));
    }
  }

  void Open(const OpenCase& open_case) {
    QStringList paths;
    for (const char* name : open_case.names) paths.append(folder_.Path(QString::fromLatin1(name)));
    switch (open_case.way) {
      case Way::kDialog:
      case Way::kArchiveDialog:
        window_.dialog_answer = OpenChoice{
            paths.last(), open_case.way == Way::kDialog ? kAllFilesFilter : kArchivesFilter};
        opener_.openFile();
        break;
      case Way::kNext:
        opener_.nextFile();
        break;
      case Way::kDrop:
      case Way::kArguments:
        // As the window's drop and the program's start run them.
        window_.runReportingErrors([&] { opener_.openDroppedFiles(paths); });
        break;
    }
  }

  test_support::TestFolder folder_;
  RecordingWindow window_;
  FileOpener opener_{window_};
};

TEST_P(FileOpenerTest, ShowsWhatTheFileIs) {
  const OpenCase& open_case = GetParam();
  const QString earlier = QString::fromLatin1(open_case.earlier);
  const QString name = QString::fromLatin1(open_case.names.back());
  const QString path = folder_.Path(name);
  if (open_case.way == Way::kNext) KeepOnly(earlier, name);

  opener_.openDroppedFiles({folder_.Path(earlier)});
  ASSERT_TRUE(opener_.currentFile().fileIsOpen());
  window_.StartOver();
  Open(open_case);

  const Outcome outcome = open_case.outcome;
  const bool current = outcome == Outcome::kPicture || outcome == Outcome::kText ||
                       outcome == Outcome::kOther || outcome == Outcome::kSmallText;
  const bool picture = outcome == Outcome::kPicture;
  const bool text = outcome == Outcome::kText || outcome == Outcome::kSmallText ||
                    outcome == Outcome::kReadOnlyText;
  EXPECT_EQ(opener_.currentFile().fileIsOpen(), current);
  if (current) {
    EXPECT_EQ(window_.panels[Panel::kFileName], opener_.currentFile().name());
    EXPECT_FALSE(window_.panels[Panel::kFileSize].isEmpty());
  }
  EXPECT_GT(window_.file_changes, 0) << "the commands that need a file did not follow";
  EXPECT_EQ(window_.picture, picture ? path : QString());
  EXPECT_EQ(window_.text, text ? path : QString());
  EXPECT_EQ(window_.status_line, picture ? kPictureNote : QString());
  // An earlier picture of the command line was centred in its turn.
  if (open_case.names.size() == 1) {
    EXPECT_EQ(window_.centred, picture);
  }
  // A picture stepped to stands where the last one did, even when it is
  // refused as read-only; one that fails to open is not lifted.
  const bool stepped_to_picture = open_case.way == Way::kNext && name.endsWith(".bmp");
  EXPECT_EQ(window_.lifted, stepped_to_picture && outcome != Outcome::kRefused);
  // Only another file that is current is previewed as an archive might be.
  const bool previewed = current && !picture;
  EXPECT_EQ(window_.archive_preview, previewed ? path : QString());

  QStringList notes;
  if (outcome == Outcome::kReadOnly || outcome == Outcome::kReadOnlyText) {
    notes.append(readOnlyMessage(path));
  }
  if (outcome == Outcome::kSmallText) notes.append(tooSmallMessage());
  EXPECT_EQ(window_.informations, notes);
  EXPECT_EQ(window_.errors.size(), outcome == Outcome::kRefused ? 1 : 0)
      << window_.errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, FileOpenerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OpenCase>& info) {
                           return std::string(info.param.title);
                         });

TEST(FileOpenerSteps, NextFileDoesNothingBeforeAnOpenOrAfterTheClose) {
  test_support::TestFolder folder;
  const QString first = folder.Write(QStringLiteral("1.bmp"), kPicture);
  folder.Write(QStringLiteral("2.bmp"), kPicture);
  RecordingWindow window;
  FileOpener opener(window);

  opener.nextFile();
  EXPECT_FALSE(opener.currentFile().fileIsOpen());
  EXPECT_TRUE(window.picture.isEmpty());

  opener.openDroppedFiles({first});
  opener.closeFile();
  EXPECT_FALSE(opener.currentFile().fileIsOpen());
  EXPECT_TRUE(window.picture.isEmpty());
  EXPECT_TRUE(window.status_line.isEmpty()) << "the note outlived its picture";
  opener.nextFile();
  EXPECT_FALSE(opener.currentFile().fileIsOpen());
  EXPECT_TRUE(window.picture.isEmpty());
}

TEST(FileOpenerSteps, TheDialogKeepsItsFilterEntryAndACancelChangesNothing) {
  test_support::TestFolder folder;
  const QString picture = folder.Write(QStringLiteral("a.bmp"), kPicture);
  RecordingWindow window;
  FileOpener opener(window);
  window.dialog_answer = OpenChoice{picture, kArchivesFilter};
  opener.openFile();
  EXPECT_EQ(window.filter_asked, kImagesFilter);
  ASSERT_TRUE(opener.currentFile().fileIsOpen());

  window.dialog_answer.reset();
  opener.openFile();
  EXPECT_EQ(window.filter_asked, kArchivesFilter);
  EXPECT_TRUE(opener.currentFile().fileIsOpen()) << "a cancelled dialog closed the file";
  EXPECT_EQ(window.archive_preview, picture);
}

}  // namespace
}  // namespace vorsel::ui
