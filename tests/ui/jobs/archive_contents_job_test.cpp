// An archive's contents restored in memory: a text's start, a picture's
// file, a damaged archive, a cancel.
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <memory>

#include "codec/byte_sink.h"
#include "codec/codec.h"
#include "test_folder.h"
#include "ui/jobs/archive_contents_job.h"

namespace vorsel::ui {

// Runs ArchiveContentsJob on archives written to a temporary folder and checks the bytes, size and
// error text it ends with. Most archives are made by compressing a byte array in memory; the
// damaged one is written by hand. There is no separate start call: a job sets to work once
// constructed, and the test waits for its finished signal before reading any result.
class ArchiveContentsJobTest : public QObject {
  Q_OBJECT

 private:
  // One folder serves all the test functions, so file names differ between them; only the two rows
  // of the header test write the same one.
  test_support::TestFolder folder_;

  QString WriteArchive(const QString& name, const QByteArray& source) {
    codec::MemorySource input(
        std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size()));
    codec::MemorySink output;
    codec::Compress(input, output);
    return Write(name, QByteArray(reinterpret_cast<const char*>(output.bytes().data()),
                                  static_cast<qsizetype>(output.bytes().size())));
  }

  QString Write(const QString& name, const QByteArray& bytes) { return folder_.Write(name, bytes); }

  static std::unique_ptr<ArchiveContentsJob> Finished(const QString& path,
                                                      ArchiveContentsJob::Kind kind,
                                                      qsizetype limit = 1 << 20) {
    auto job = std::make_unique<ArchiveContentsJob>(path, kind, limit);
    // The wait runs the event loop and counts only a signal that arrives during it, so nothing may
    // process events between the construction and the wait.
    QSignalSpy finished(job.get(), &ArchiveContentsJob::finished);
    // QVERIFY returns without a value and can't be used in a function that returns a job, hence
    // qFatal.
    if (!finished.wait(20000)) qFatal("the job did not finish");
    return job;
  }

 private slots:
  void TextShowsItsStart() {
    const QByteArray text =
        QStringLiteral("Съешь же ещё этих мягких французских булок. ").toUtf8().repeated(100);
    const QString path = WriteArchive(QStringLiteral("булки.txt.HUF"), text);
    auto whole = Finished(path, ArchiveContentsJob::Kind::kText);
    QVERIFY2(whole->succeeded(), qPrintable(whole->errorText()));
    QCOMPARE(whole->bytes(), text);
    QCOMPARE(whole->restoredSize(), text.size());

    // A limit inside a two-byte letter keeps only whole letters, and the
    // rest is not decoded.
    const qsizetype limit = text.indexOf(QStringLiteral("ещё").toUtf8()) + 1;
    // "Съешь же " takes 16 bytes, so the limit is 17 and cuts the first letter of "ещё" in half;
    // 16 bytes are kept.
    auto start = Finished(path, ArchiveContentsJob::Kind::kText, limit);
    QCOMPARE(start->bytes(), text.left(limit - 1));
    QCOMPARE(start->restoredSize(), ArchiveContentsJob::kLongerThanKept);
  }

  void PictureKeepsTheWholeFile() {
    QByteArray picture(300'000, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i % 251);
    // The limit of 1000 must not cut a picture: all 300,000 bytes come back.
    auto job = Finished(WriteArchive(QStringLiteral("p.bmp.HUF"), picture),
                        ArchiveContentsJob::Kind::kPicture, 1000);
    QVERIFY2(job->succeeded(), qPrintable(job->errorText()));
    QCOMPARE(job->bytes(), picture);
  }

  // A BMP whose header claims 60000 × 60000 pixels, more than the picture
  // reader takes: refused from its header, whether the file ends before the
  // header check's bytes or goes on far beyond them.
  void PictureRefusedFromItsHeader_data() {
    QTest::addColumn<int>("pixel_bytes");
    QTest::newRow("short file") << 1000;
    QTest::newRow("long file") << 600'000;
  }
  void PictureRefusedFromItsHeader() {
    QFETCH(int, pixel_bytes);
    QByteArray bmp("BM", 2);
    // Appends the lowest byte first, as BMP fields are stored: 54 becomes 36 00 00 00 in hex.
    const auto add32 = [&](quint32 value) {
      for (int shift = 0; shift < 32; shift += 8) bmp.append(static_cast<char>(value >> shift));
    };
    const auto add16 = [&](quint16 value) {
      bmp.append(static_cast<char>(value)).append(static_cast<char>(value >> 8));
    };
    // The headers take 14 + 40 = 54 bytes, so the size field is true to the file (1054 bytes in
    // the short row). Only the dimensions are out of proportion.
    add32(static_cast<quint32>(54 + pixel_bytes));
    add32(0);
    add32(54);  // the pixels' offset
    add32(40);  // BITMAPINFOHEADER
    add32(60'000);
    add32(60'000);
    add16(1);
    add16(24);
    // The six remaining fields are 24 bytes and complete the 40 of the info header.
    for (int field = 0; field < 6; ++field) add32(0);
    for (int i = 0; i < pixel_bytes; ++i) bmp.append(static_cast<char>(i % 7));

    auto job = Finished(WriteArchive(QStringLiteral("huge.bmp.HUF"), bmp),
                        ArchiveContentsJob::Kind::kPicture);

    QVERIFY(!job->succeeded());
    QVERIFY(job->bytes().isEmpty());
    QVERIFY2(job->errorText().contains(QStringLiteral("huge.bmp.HUF")) &&
                 job->errorText().contains(QStringLiteral("слишком велика")),
             qPrintable(job->errorText()));
  }

  void DamagedArchiveShowsNothing() {
    // The explicit length keeps the zero bytes; without it the array would end after "HUF".
    const QString path = Write(QStringLiteral("cut.txt.HUF"), QByteArray("HUF\x00\x00\x09\x02", 7));
    auto job = Finished(path, ArchiveContentsJob::Kind::kText);
    QVERIFY(!job->succeeded());
    QVERIFY(job->bytes().isEmpty());
    QVERIFY2(job->errorText().contains(QStringLiteral("cut.txt.HUF")),
             qPrintable(job->errorText()));
  }

  // The work is held until the cancel is in, so that the decode meets it at
  // its first report; uncancelled, the archive would restore its 1 MiB.
  void CancelStops() {
    QByteArray text(2 << 20, 'x');
    for (qsizetype i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 13);
    std::atomic<bool> cancel_is_in = false;
    // The last argument is a hook that blocks the job's work while the flag is false. It captures
    // the flag by reference, so the flag is declared before the job and outlives it.
    auto job = std::make_unique<ArchiveContentsJob>(
        WriteArchive(QStringLiteral("big.txt.HUF"), text), ArchiveContentsJob::Kind::kText, 1 << 20,
        [&] { cancel_is_in.wait(false); });
    QSignalSpy finished(job.get(), &ArchiveContentsJob::finished);
    // The cancel has to come before the flag is set, or the work could run on before the cancel is
    // in.
    job->cancel();
    cancel_is_in = true;
    // Storing the value alone need not wake a thread already blocked in wait().
    cancel_is_in.notify_one();
    QVERIFY(finished.wait(20000));
    // A cancelled job reports no success and hands out no partial text.
    QVERIFY(job->wasCancelled());
    QVERIFY(!job->succeeded());
    QVERIFY(job->bytes().isEmpty());
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::ArchiveContentsJobTest)
#include "archive_contents_job_test.moc"
