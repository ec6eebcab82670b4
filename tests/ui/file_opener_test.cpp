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

enum class Way { kDialog, kArchiveDialog, kNext, kDrop, kCommandLine };
enum class Shown { kNothing, kPicture, kText };
enum class Note { kNone, kReadOnly, kTooSmall };

struct OpenCase {
  const char* title;
  Way way;
  const char* earlier;             // opened first, by a drop
  std::vector<const char*> names;  // the files opened; the last is checked
  bool current;                    // the last file is current afterwards
  Shown shown;
  Note note;
  bool error;  // the error box shows
};

std::ostream& operator<<(std::ostream& out, const OpenCase& open_case) {
  return out << open_case.title;
}

const OpenCase kCases[] = {
    {"dialog_picture",
     Way::kDialog,
     "earlier.txt",
     {"a.bmp"},
     true,
     Shown::kPicture,
     Note::kNone,
     false},
    {"dialog_text",
     Way::kDialog,
     "earlier.bmp",
     {"note.txt"},
     true,
     Shown::kText,
     Note::kNone,
     false},
    {"dialog_other",
     Way::kDialog,
     "earlier.bmp",
     {"data.bin"},
     true,
     Shown::kNothing,
     Note::kNone,
     false},
    {"dialog_missing",
     Way::kDialog,
     "earlier.bmp",
     {"gone.txt"},
     false,
     Shown::kNothing,
     Note::kNone,
     true},
    {"dialog_folder",
     Way::kDialog,
     "earlier.bmp",
     {"folder.bmp"},
     false,
     Shown::kNothing,
     Note::kNone,
     true},
    {"dialog_read_only_picture",
     Way::kDialog,
     "earlier.bmp",
     {"locked.bmp"},
     false,
     Shown::kNothing,
     Note::kReadOnly,
     false},
    {"dialog_read_only_text_is_previewed",
     Way::kDialog,
     "earlier.bmp",
     {"locked.txt"},
     false,
     Shown::kText,
     Note::kReadOnly,
     false},
    {"dialog_damaged_picture_after_text",
     Way::kDialog,
     "earlier.txt",
     {"damaged.bmp"},
     false,
     Shown::kNothing,
     Note::kNone,
     true},
    {"dialog_small_text_warns",
     Way::kDialog,
     "earlier.bmp",
     {"small.txt"},
     true,
     Shown::kText,
     Note::kTooSmall,
     false},
    {"archive_entry_opens_a_picture_as_other",
     Way::kArchiveDialog,
     "earlier.txt",
     {"a.bmp"},
     true,
     Shown::kNothing,
     Note::kNone,
     false},
    {"next_picture", Way::kNext, "0.bmp", {"b.bmp"}, true, Shown::kPicture, Note::kNone, false},
    {"next_text", Way::kNext, "0.txt", {"note.txt"}, true, Shown::kText, Note::kNone, false},
    {"next_other", Way::kNext, "0.bin", {"data.bin"}, true, Shown::kNothing, Note::kNone, false},
    {"next_damaged_picture",
     Way::kNext,
     "0.bmp",
     {"damaged.bmp"},
     false,
     Shown::kNothing,
     Note::kNone,
     true},
    {"next_read_only_picture",
     Way::kNext,
     "0.bmp",
     {"locked.bmp"},
     false,
     Shown::kNothing,
     Note::kReadOnly,
     false},
    {"drop_picture",
     Way::kDrop,
     "earlier.txt",
     {"a.bmp"},
     true,
     Shown::kPicture,
     Note::kNone,
     false},
    {"drop_text", Way::kDrop, "earlier.bmp", {"note.txt"}, true, Shown::kText, Note::kNone, false},
    {"drop_other",
     Way::kDrop,
     "earlier.bmp",
     {"data.bin"},
     true,
     Shown::kNothing,
     Note::kNone,
     false},
    {"drop_missing",
     Way::kDrop,
     "earlier.txt",
     {"gone.bmp"},
     false,
     Shown::kNothing,
     Note::kNone,
     true},
    {"drop_folder",
     Way::kDrop,
     "earlier.bmp",
     {"folder.bmp"},
     false,
     Shown::kNothing,
     Note::kNone,
     true},
    {"drop_read_only_text",
     Way::kDrop,
     "earlier.bmp",
     {"locked.txt"},
     false,
     Shown::kText,
     Note::kReadOnly,
     false},
    {"drop_damaged_picture",
     Way::kDrop,
     "earlier.bmp",
     {"damaged.bmp"},
     false,
     Shown::kNothing,
     Note::kNone,
     true},
    {"command_line_last_stays_current",
     Way::kCommandLine,
     "earlier.bmp",
     {"a.bmp", "note.txt"},
     true,
     Shown::kText,
     Note::kNone,
     false},
    {"command_line_text_then_picture",
     Way::kCommandLine,
     "earlier.bmp",
     {"note.txt", "a.bmp"},
     true,
     Shown::kPicture,
     Note::kNone,
     false},
    {"command_line_stops_at_a_missing_file",
     Way::kCommandLine,
     "earlier.txt",
     {"gone.txt", "a.bmp"},
     false,
     Shown::kNothing,
     Note::kNone,
     true},
    {"command_line_read_only_picture",
     Way::kCommandLine,
     "earlier.txt",
     {"locked.bmp"},
     false,
     Shown::kNothing,
     Note::kReadOnly,
     false},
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
      if (name != earlier && name != next) QFile::remove(folder_.Path(name));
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
      case Way::kCommandLine:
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

  EXPECT_EQ(opener_.currentFile().fileIsOpen(), open_case.current);
  if (open_case.current) {
    EXPECT_EQ(window_.panels[Panel::kFileName], opener_.currentFile().name());
    EXPECT_FALSE(window_.panels[Panel::kFileSize].isEmpty());
  }
  EXPECT_GT(window_.file_changes, 0) << "the commands that need a file did not follow";
  EXPECT_EQ(window_.picture, open_case.shown == Shown::kPicture ? path : QString());
  EXPECT_EQ(window_.text, open_case.shown == Shown::kText ? path : QString());
  EXPECT_EQ(window_.status_line, open_case.shown == Shown::kPicture ? kPictureNote : QString());
  // An earlier picture of the command line was centred in its turn.
  if (open_case.names.size() == 1) {
    EXPECT_EQ(window_.centred, open_case.shown == Shown::kPicture);
  }
  // A picture stepped to stands where the last one did, even when it is
  // refused as read-only; one that fails to open is not lifted.
  const bool stepped_to_picture = open_case.way == Way::kNext && name.endsWith(".bmp");
  EXPECT_EQ(window_.lifted, stepped_to_picture && !open_case.error);
  // Only another file that is current is previewed as an archive might be.
  const bool previewed = open_case.current && open_case.shown != Shown::kPicture;
  EXPECT_EQ(window_.archive_preview, previewed ? path : QString());

  QStringList notes;
  if (open_case.note == Note::kReadOnly) notes.append(readOnlyMessage(path));
  if (open_case.note == Note::kTooSmall) notes.append(tooSmallMessage());
  EXPECT_EQ(window_.informations, notes);
  EXPECT_EQ(window_.errors.size(), open_case.error ? 1 : 0)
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
