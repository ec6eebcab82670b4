// Work on a worker thread: its end, its progress and whatever it throws come
// back to the window's thread; a runner's pass can be waited for at once.
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>

#include "codec/codec_error.h"
#include "ui/jobs/job_runner.h"
#include "ui/jobs/worker_thread.h"

using Work = std::function<void(const vorsel::codec::Progress&)>;
// Work is used as a test data column, so Qt's meta-type system has to know it. The macro
// specialises a Qt template and therefore stands at global scope, before namespace vorsel::ui
// opens.
Q_DECLARE_METATYPE(Work)

namespace vorsel::ui {

class WorkerThreadTest : public QObject {
  Q_OBJECT

 private slots:
  void endAndFailureReachTheWindowsThread_data() {
    QTest::addColumn<Work>("work");
    QTest::addColumn<QString>("thrown");
    QTest::newRow("returns") << Work([](const codec::Progress&) {}) << QString();
    QTest::newRow("out of memory")
        << Work([](const codec::Progress&) { throw std::bad_alloc(); }) << "bad_alloc";
    // This row does not throw by itself: the test calls cancel() first, and the report of 1 of 2
    // has to turn that into a CodecError of kind kCancelled.
    QTest::newRow("cancelled") << Work([](const codec::Progress& report) {
      codec::ReportProgress(report, 1, 2);
    }) << "cancelled";
    QTest::newRow("not an exception") << Work([](const codec::Progress&) { throw 42; }) << "other";
  }
  void endAndFailureReachTheWindowsThread() {
    QFETCH(Work, work);
    QFETCH(QString, thrown);
    QObject receiver;
    bool done_on_this_thread = false;
    bool done = false;
    // The work holds back until the test has cancelled it or not, so that a
    // cancel always comes before the work's first report.
    std::atomic<bool> may_run = false;
    WorkerThread worker(
        &receiver,
        [&](const codec::Progress& report) {
          // wait(false) returns at once if may_run is already true, so a notify_one() that comes
          // before the wait is not lost.
          may_run.wait(false);
          work(report);
        },
        [&] {
          done = true;
          done_on_this_thread = QThread::currentThread() == receiver.thread();
        });
    if (thrown == "cancelled") worker.cancel();
    may_run = true;
    may_run.notify_one();

    QTRY_VERIFY(done);
    QVERIFY(done_on_this_thread);
    QString seen;
    try {
      // A null failure() leaves seen empty, which is what the "returns" row expects. The 42 is no
      // std::exception, so only the last handler can take it.
      if (worker.failure()) std::rethrow_exception(worker.failure());
    } catch (const std::bad_alloc&) {
      seen = "bad_alloc";
    } catch (const codec::CodecError& error) {
      seen = error.kind() == codec::ErrorKind::kCancelled ? "cancelled" : "codec";
    } catch (...) {
      seen = "other";
    }
    QCOMPARE(seen, thrown);
  }

  void progressArrivesOnTheWindowsThreadWithTheLatestBytes() {
    QObject receiver;
    std::atomic<bool> release = false;
    bool done = false;
    int notices = 0;
    std::uint64_t last_seen = 0;
    WorkerThread* worker = nullptr;
    WorkerThread thread(
        &receiver,
        [&](const codec::Progress& report) {
          for (std::uint64_t done_bytes = 1; done_bytes <= 1000; ++done_bytes) {
            report(done_bytes, 1000);
          }
          while (!release) QThread::yieldCurrentThread();
        },
        [&] { done = true; },
        [&] {
          // A failing QVERIFY leaves only this lambda, not the test function, but the test is
          // still marked as failed.
          QVERIFY(QThread::currentThread() == receiver.thread());
          ++notices;
          last_seen = worker->doneBytes();
        });
    // The notice reads the worker through this pointer. It is set before QTRY_COMPARE first runs
    // the event loop, so a notice delivered there does not find it null.
    worker = &thread;
    // A thousand reports, at most one notice waiting at a time.
    QTRY_COMPARE(last_seen, std::uint64_t{1000});
    QVERIFY(notices >= 1);
    QVERIFY(notices <= 1000);
    QCOMPARE(thread.permille(), 1000);
    release = true;
    QTRY_VERIFY(done);
  }

  void finishNowWaitsAndFinishesOnce() {
    JobRunner runner;
    std::atomic<bool> release = false;
    int finished = 0;
    std::exception_ptr failure;
    runner.start(
        [&](const codec::Progress&) {
          while (!release) QThread::yieldCurrentThread();
          throw std::runtime_error("over");
        },
        [](std::uint64_t) {},
        [&](const std::exception_ptr& thrown) {
          ++finished;
          failure = thrown;
        });
    QVERIFY(runner.busy());
    // finishNow() blocks this thread until the work ends, so release has to be set first;
    // otherwise the work would loop forever.
    release = true;
    runner.finishNow();
    QCOMPARE(finished, 1);
    QVERIFY(failure != nullptr);
    QVERIFY(!runner.busy());
    // The queued end of the pass is dropped.
    QCoreApplication::processEvents();
    QCOMPARE(finished, 1);
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::WorkerThreadTest)
#include "worker_thread_test.moc"
