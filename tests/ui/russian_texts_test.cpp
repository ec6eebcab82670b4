// Every text a user meets in the boxes and dialogs is Russian: Qt's own
// buttons and dialogs too, once its translations are loaded.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <functional>

#include "modal_answer.h"
#include "russian_texts.h"
#include "test_folder.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/qt_user_dialogs.h"
#include "ui/save_dialog.h"
#include "ui/state/russian_format.h"

namespace vorsel::ui {

using test_support::AnswerNextDialog;

// The open dialog's filter entries are the program's own texts.
QStringList FilterEntries() { return {"Images (*.bmp;*.jpg)", "Arhivs (*.huf)", "All (*.*)"}; }

// What the user does to the window in one row of windowBoxesAreRussian.
using WindowAction = std::function<void(MainWindow&, const test_support::TestFolder&)>;

void DropFile(MainWindow& window, const QString& path) {
  window.runReportingErrors([&] { window.openDroppedFiles({path}); });
}

// A HUF header with two node records whose children lie outside the table:
// the reader refuses the tree and says why.
QByteArray DamagedArchive() {
  QByteArray bytes("HUF\x08\x00\x02", 6);
  for (int field = 0; field < 8; ++field) bytes.append("\x7F\xFF", 2);
  return bytes + QByteArray(20, '\x55');
}

// What the detail view of a file dialog shows of its folder's two entries,
// by name, once they have come in, and the texts of the places on the left
// and of the columns that are too narrow for them.
struct DetailView {
  QMap<QString, QStringList> rows;
  QStringList cut;
};

DetailView ReadDetailView(QFileDialog& files) {
  DetailView shown;
  files.setViewMode(QFileDialog::Detail);
  auto* details = files.findChild<QTreeView*>("treeView");
  const QAbstractItemModel* model = details->model();
  // The folder's entries and their details come in from a worker thread.
  const auto loaded = [&] {
    if (model->rowCount(details->rootIndex()) != 2) return false;
    for (int row = 0; row < 2; ++row) {
      if (model->index(row, 3, details->rootIndex()).data().toString().isEmpty()) return false;
    }
    return true;
  };
  if (!QTest::qWaitFor(loaded)) return shown;
  for (int row = 0; row < 2; ++row) {
    QStringList texts;
    for (int column = 0; column < 4; ++column) {
      const QModelIndex index = model->index(row, column, details->rootIndex());
      texts << index.data().toString();
      if (column > 0 && details->columnWidth(column) < details->sizeHintForIndex(index).width())
        shown.cut << texts.last();
    }
    shown.rows.insert(texts.first(), texts);
  }
  const auto* places = files.findChild<QListView*>("sidebar");
  for (int row = 0; row < places->model()->rowCount(); ++row) {
    const QModelIndex place = places->model()->index(row, 0);
    if (places->viewport()->width() < places->sizeHintForIndex(place).width())
      shown.cut << place.data().toString();
  }
  return shown;
}

// A folder "folder" and a file of 1536 bytes of `type`, in Russian and uncut.
void CheckDetailView(const DetailView& shown, const QString& file, const QString& type) {
  const QString name = QFileInfo(file).fileName();
  QCOMPARE(shown.rows.keys(), QStringList({"folder", name}));
  QCOMPARE(shown.rows[name][1], QString("1,5 КБ"));
  QCOMPARE(shown.rows[name][2], type);
  QCOMPARE(shown.rows[name][3], dateTimeText(QFileInfo(file).lastModified()));
  QCOMPARE(shown.rows["folder"][1], QString());
  QCOMPARE(shown.rows["folder"][2], QString("Папка"));
  QVERIFY2(shown.cut.isEmpty(), qPrintable(shown.cut.join("\n")));
}

class RussianTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Qt's own dialogs, not the system's: only they show Qt's translations.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(installQtTranslations(*QCoreApplication::instance()));
    // The file dialog keeps its column widths and view in the user's
    // settings; these tests start from Qt's own and leave the user's alone.
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    // The error box's caption, as the program names itself.
    QApplication::setApplicationName("Vorsel");
  }

  // Every box that the window's commands and openers show, each answered
  // as it comes: none holds a Latin word but the file's name and the
  // program's own "8-o" and "Vorsel".
  void windowBoxesAreRussian_data() {
    QTest::addColumn<WindowAction>("action");
    QTest::addColumn<int>("boxes");
    using Folder = test_support::TestFolder;
    QTest::newRow("exit question")
        << WindowAction([](MainWindow& window, const Folder&) { window.exitProgram(); }) << 1;
    QTest::newRow("close question")
        << WindowAction([](MainWindow& window, const Folder&) { window.close(); }) << 1;
    QTest::newRow("compress without a file")
        << WindowAction([](MainWindow& window, const Folder&) { window.compress(); }) << 1;
    QTest::newRow("missing file") << WindowAction([](MainWindow& window, const Folder& folder) {
      DropFile(window, folder.Path("gone.dat"));
    }) << 1;
    QTest::newRow("read-only file") << WindowAction([](MainWindow& window, const Folder& folder) {
      const QString path = folder.WriteSized("locked.dat", 500);
      folder.MakeReadOnly("locked.dat");
      DropFile(window, path);
    }) << 1;
    QTest::newRow("small file, larger archive")
        << WindowAction([](MainWindow& window, const Folder& folder) {
             DropFile(window, folder.Write("small.txt", "abracadabra"));
             window.compress();
           })
        << 2;
    QTest::newRow("damaged picture") << WindowAction([](MainWindow& window, const Folder& folder) {
      DropFile(window, folder.Write("broken.jpg", QByteArray(500, 'x')));
    }) << 1;
    QTest::newRow("no archive") << WindowAction([](MainWindow& window, const Folder& folder) {
      DropFile(window, folder.WriteSized("plain.dat", 500));
      window.decompress();
    }) << 1;
    QTest::newRow("damaged archive") << WindowAction([](MainWindow& window, const Folder& folder) {
      DropFile(window, folder.Write("damaged.HUF", DamagedArchive()));
      window.decompress();
    }) << 2;  // the warning about a small file first
  }
  void windowBoxesAreRussian() {
    QFETCH(WindowAction, action);
    QFETCH(int, boxes);
    test_support::TestFolder folder;
    QDir::setCurrent(folder.Path(""));
    MainWindow window(std::make_unique<QtUserDialogs>());
    // The names of the files and the archives' pattern, and the program's
    // own words.
    const QStringList allowed = {QDir::toNativeSeparators(folder.path()),
                                 "gone.dat",
                                 "locked.dat",
                                 "small.txt",
                                 "broken.jpg",
                                 "plain.dat",
                                 "damaged.HUF",
                                 "*.HUF",
                                 "8-o",
                                 "Vorsel"};
    QStringList latin;
    QStringList seen;
    // Every box is answered by closing it; so the run goes on without a file
    // written.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      seen << dialog->windowTitle() + ": " + dialog->findChild<QLabel*>("qt_msgbox_label")->text();
      latin << LatinTextsShown(*dialog, allowed);
      dialog->reject();
    });
    answer.start(20);
    action(window, folder);
    // A run asks its questions between its passes.
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<QToolButton*>("cancelButton")->isHidden(), 20000);
    answer.stop();
    QVERIFY2(seen.size() == boxes, qPrintable(seen.join("\n")));
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join("\n")));
  }

  void standardButtonsAreRussian() {
    QtUserDialogs dialogs;
    QStringList buttons;
    QStringList latin;
    AnswerNextDialog([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      if (box == nullptr) return;
      for (const QAbstractButton* button : box->buttons()) buttons << button->text();
      latin = LatinTextsShown(*box, {});
    });
    dialogs.showMessage(nullptr, MessageKind::kConfirmation, "Текст",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    buttons.sort();
    QCOMPARE(buttons, QStringList({"&Да", "&Нет", "ОК", "Отмена"}));
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join("\n")));
  }

  void openDialogIsRussian() {
    test_support::TestFolder folder;
    folder.WriteSized("picture.jpg", 300);
    QDir::setCurrent(folder.Path(""));
    QtUserDialogs dialogs;
    QStringList latin{"the dialog did not open"};
    AnswerNextDialog([&](QDialog* dialog) {
      const auto* open_dialog = qobject_cast<QFileDialog*>(dialog);
      if (open_dialog == nullptr) return;
      // The system's own dialog (Windows has one) would speak the system's
      // language, whatever Qt's translation says.
      if (!open_dialog->testOption(QFileDialog::DontUseNativeDialog)) {
        latin = QStringList{"the system's own dialog"};
        return;
      }
      // The folder's contents and their types come in from a worker thread.
      const auto* files = dialog->findChild<QListView*>("listView");
      const auto loaded = [files] {
        const QModelIndex picture = files->model()->index(0, 2, files->rootIndex());
        return !picture.data().toString().isEmpty();
      };
      if (!QTest::qWaitFor(loaded)) {
        latin = QStringList{"the folder's contents did not come in"};
        return;
      }
      latin = LatinTextsShown(*dialog, FilterEntries());
    });
    dialogs.chooseFileToOpen(nullptr, kImagesFilter);
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join("\n")));
  }

  // The detail view's sizes, types and dates, whatever the system's locale,
  // in columns wide enough for them.
  void openDialogColumnsAreRussian() {
    test_support::TestFolder folder;
    const QString picture = folder.WriteSized("picture.bmp", 1536);
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    QDir::setCurrent(folder.Path(""));
    // The computer and the home folder in a narrow list of places, as the
    // user may have left it last time.
    QSettings settings(QSettings::UserScope, "QtProject");
    settings.setValue("FileDialog/shortcuts",
                      QStringList{"file:", QUrl::fromLocalFile(QDir::homePath()).toString()});
    settings.setValue("FileDialog/sidebarWidth", 40);
    settings.sync();
    QtUserDialogs dialogs;
    DetailView shown;
    AnswerNextDialog([&](QDialog* dialog) {
      if (auto* files = qobject_cast<QFileDialog*>(dialog)) shown = ReadDetailView(*files);
    });
    dialogs.chooseFileToOpen(nullptr, kAllFilesFilter);
    CheckDetailView(shown, picture, "Изображение Windows BMP");
  }

  // The code-table window's two save dialogs, like the open dialog.
  void saveDialogsAreRussian_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("file");  // shown by the first filter
    QTest::addColumn<QString>("type");
    QTest::newRow("CSV") << "Сохранить как CSV" << QStringList({"Таблицы CSV (*.csv)"})
                         << "table.csv"
                         << "Документ CSV";
    QTest::newRow("tree") << "Сохранить схему дерева"
                          << QStringList({"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)"})
                          << "tree.png"
                          << "Изображение PNG";
  }
  void saveDialogsAreRussian() {
    QFETCH(QString, caption);
    QFETCH(QStringList, filters);
    QFETCH(QString, file);
    QFETCH(QString, type);
    test_support::TestFolder folder;
    const QString path = folder.WriteSized(file, 1536);
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    DetailView shown;
    QStringList latin{"the dialog did not open"};
    AnswerNextDialog([&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      if (files == nullptr) return;
      shown = ReadDetailView(*files);
      latin = LatinTextsShown(*dialog, filters + QStringList({"CSV"}));
    });
    chooseFileToSave(nullptr, caption, folder.Path("tree-text.png"), filters);
    CheckDetailView(shown, path, type);
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join("\n")));
  }

  // A name typed without its extension is the chosen kind's file: the
  // dialog asks before it replaces one, in Russian.
  void saveDialogAsksBeforeReplacingTheNameWithItsExtension() {
    test_support::TestFolder folder;
    const QString existing = folder.Write("tree-text.png", "old");
    QString question;
    QString chosen = "the dialog did not open";
    AnswerNextDialog([&](QDialog* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      if (files == nullptr) return;
      files->findChild<QLineEdit*>("fileNameEdit")->setText("tree-text");
      AnswerNextDialog([&](QDialog* box) {
        if (auto* message = qobject_cast<QMessageBox*>(box)) question = message->text();
      });
      QMetaObject::invokeMethod(files, "accept");
    });
    chosen = chooseFileToSave(nullptr, "Сохранить схему дерева", folder.Path("tree.png"),
                              {"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)"});
    QVERIFY2(question.contains("tree-text.png"), qPrintable(question));
    const QString words = QString(question).remove(existing).remove("tree-text.png");
    QVERIFY2(!words.contains(QRegularExpression("[A-Za-z]")), qPrintable(question));
    QCOMPARE(chosen, QString());  // declined: nothing chosen
    QCOMPARE(folder.Read("tree-text.png"), QByteArray("old"));
  }

  void colourDialogIsRussian() {
    QtUserDialogs dialogs;
    QStringList latin{"the dialog did not open"};
    AnswerNextDialog([&](QDialog* dialog) {
      if (qobject_cast<QColorDialog*>(dialog) == nullptr) return;
      latin = LatinTextsShown(*dialog, {});
    });
    dialogs.chooseColor(nullptr, Qt::black);
    QVERIFY2(latin.isEmpty(), qPrintable(latin.join("\n")));
  }

 private:
  QTemporaryDir settings_;
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::RussianTextsTest)
#include "russian_texts_test.moc"
