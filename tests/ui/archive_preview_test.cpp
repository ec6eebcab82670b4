// The archive preview on a bare window of its own: what an archive's name
// says decides what is shown, a damaged archive says why in the status line
// until the next stop, a run keeps the gauge and the status line, and a stop
// shows nothing of a restore cut short.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "codec/byte_sink.h"
#include "codec/codec.h"
#include "test_folder.h"
#include "ui/archive_preview.h"
#include "ui/gauge.h"
#include "ui/jobs/archive_contents_job.h"
#include "ui/picture/image_view.h"
#include "ui/picture/picture_area.h"
#include "ui/state/view_state.h"
#include "ui/text/text_preview.h"

namespace vorsel::ui {
namespace {

// The parts that the preview shows in, laid out as the main window does.
struct Stage {
  Stage() {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    client = new QWidget(&window);
    layout->addWidget(client);
    view = new ImageView(client);
    view->hide();
    auto* tool_bar = new QWidget(client);
    status_line = new QLabel(tool_bar);
    auto* status_bar = new QWidget(client);
    gauge = new Gauge(status_bar);
    gauge->hide();
    text = new text::TextPreview(client);
    text->hide();
    picture = new PictureArea(&window, client, view, tool_bar, status_bar, state);
    preview = new ArchivePreview(
        *picture, *text, *gauge, *status_line, [this] { return run_in_progress; }, &window);
    window.resize(600, 400);
    window.show();
  }
  // Starts on `path` and waits until the restore is over.
  void ShowContents(const QString& path) const {
    preview->start(path);
    auto* job = window.findChild<ArchiveContentsJob*>();
    QVERIFY(job != nullptr);
    QSignalSpy gone(job, &QObject::destroyed);
    QVERIFY(gone.wait(20000));
  }

  QWidget window;
  // What the preview asks of the window's run.
  bool run_in_progress = false;
  QWidget* client;
  ImageView* view;
  QLabel* status_line;
  Gauge* gauge;
  text::TextPreview* text;
  ViewState state;
  PictureArea* picture;
  ArchivePreview* preview;
};

class ArchivePreviewTest : public QObject {
  Q_OBJECT

 private:
  test_support::TestFolder folder_;

  QString WriteArchive(const QString& name, const QByteArray& source) const {
    codec::MemorySource input(
        std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size()));
    codec::MemorySink output;
    codec::Compress(input, output);
    return folder_.Write(name, QByteArray(reinterpret_cast<const char*>(output.bytes().data()),
                                          static_cast<qsizetype>(output.bytes().size())));
  }

 private slots:
  void theNameSaysWhatIsShown() {
    Stage stage;
    stage.ShowContents(WriteArchive("notes.txt.HUF", "строка текста"));
    QVERIFY(stage.text->isVisibleTo(&stage.window));
    QCOMPARE(stage.text->toPlainText(), QStringLiteral("строка текста"));
    QVERIFY(stage.view->isHidden());

    folder_.WritePicture("p.bmp", {120, 80}, "BMP");
    stage.text->hide();
    stage.ShowContents(WriteArchive("p.bmp.HUF", folder_.Read("p.bmp")));
    QVERIFY(stage.view->isVisibleTo(&stage.window));
    QCOMPARE(stage.view->pictureSize(), QSize(120, 80));
    QVERIFY(stage.text->isHidden());
    QVERIFY(stage.status_line->text().isEmpty());
    QVERIFY(stage.gauge->isHidden());

    // Neither a picture nor a text: no restore starts.
    stage.view->hide();
    stage.preview->start(WriteArchive("data.bin.HUF", "bytes"));
    QVERIFY(stage.window.findChild<ArchiveContentsJob*>() == nullptr);
  }

  void aDamagedArchiveSaysWhyUntilTheNextStop() {
    Stage stage;
    const QString damaged = folder_.Write("cut.txt.HUF", QByteArray("HUF\x00\x00\x09\x02", 7));
    stage.ShowContents(damaged);
    QVERIFY(stage.text->isHidden());
    QVERIFY(stage.status_line->text().contains(QStringLiteral("cut.txt.HUF")));
    stage.preview->stop();
    QVERIFY(stage.status_line->text().isEmpty());

    // A picture file that the reader refuses is named by its archive.
    stage.ShowContents(WriteArchive("bad.bmp.HUF", QByteArray(300, 'x')));
    QVERIFY(stage.view->isHidden());
    QVERIFY(stage.status_line->text().contains(QStringLiteral("bad.bmp.HUF")));
  }

  void aRunKeepsTheGaugeAndTheStatusLine() {
    Stage stage;
    stage.run_in_progress = true;
    stage.gauge->show();
    stage.status_line->setText(QStringLiteral("Кодирование…"));
    stage.ShowContents(folder_.Write("cut.txt.HUF", QByteArray("HUF\x00\x00\x09\x02", 7)));
    QVERIFY(!stage.gauge->isHidden());
    QCOMPARE(stage.status_line->text(), QStringLiteral("Кодирование…"));
  }

  void aStopShowsNothingOfTheRestore() {
    Stage stage;
    QByteArray text;
    while (text.size() < (8 << 20)) text += "строка текста\n";
    stage.preview->start(WriteArchive("big.txt.HUF", text));
    stage.preview->stop();
    QVERIFY(stage.window.findChild<ArchiveContentsJob*>() == nullptr);
    QCoreApplication::processEvents();
    QVERIFY(stage.text->isHidden());
    QVERIFY(stage.gauge->isHidden());
  }
};

}  // namespace
}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::ArchivePreviewTest)
#include "archive_preview_test.moc"
