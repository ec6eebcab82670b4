// A window for the commands' tests: it records what the commands show, in
// order, and answers their questions from a script.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/command_feedback.h"

// Readable QStrings in the messages of failed expectations.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace vorsel::commands {

class ScriptedFeedback final : public CommandFeedback {
 public:
  // Everything shown, one entry per call: "panel 2: ...", "label: ...",
  // "gauge max 11", "gauge shown", "error: ...", "yes/no: ...", "work", ...
  // Gauge positions are kept in `gauge_position` only: how often the codec
  // reports is its own affair.
  std::vector<std::string> log;
  std::map<Panel, QString> panels;
  QString label;
  int gauge_maximum = 0;
  int gauge_position = 0;
  bool gauge_visible = false;
  bool status_bar_visible = true;
  bool full_screen = false;
  bool application_active = true;
  // Answers to askOkCancel and askYesNo, in the order asked.
  std::deque<bool> answers;
  quint32 ticks = 0;
  // How long the user takes over each question, in ticks.
  quint32 answer_ticks = 0;
  // Runs as a pass starts, and after each of its progress reports, as an
  // event of the window would while the pass runs.
  std::function<void()> on_work;
  std::function<void()> on_progress;
  QString current_directory;
  bool run_in_progress = false;

  // Empty while the commands have not written `panel`.
  QString PanelText(Panel panel) const {
    const auto found = panels.find(panel);
    return found == panels.end() ? QString() : found->second;
  }
  void setPanelText(Panel panel, const QString& text) override {
    panels[panel] = text;
    Log("panel " + std::to_string(static_cast<int>(panel)) + ": ", text);
  }
  void setStatusLabel(const QString& text) override {
    label = text;
    Log("label: ", text);
  }
  void setGaugeMaximum(int maximum) override {
    gauge_maximum = maximum;
    log.push_back("gauge max " + std::to_string(maximum));
  }
  void setGaugePosition(int position) override { gauge_position = position; }
  void setGaugeVisible(bool visible) override {
    gauge_visible = visible;
    log.push_back(visible ? "gauge shown" : "gauge hidden");
  }
  void setStatusBarVisible(bool visible) override {
    status_bar_visible = visible;
    log.push_back(visible ? "status bar shown" : "status bar hidden");
  }
  bool isFullScreen() const override { return full_screen; }
  void showError(const QString& text) override { Log("error: ", text); }
  void reportError(const QString& text) override { Log("report: ", text); }
  bool askOkCancel(const QString& text) override { return Answer("ok/cancel: ", text); }
  bool askYesNo(const QString& text) override { return Answer("yes/no: ", text); }
  // Runs the pass at once on the test's thread, so that a run's steps
  // follow one another within the command's call, as the window's would
  // follow one another in its event loop.
  void startWork(Work work, Progressed progressed, Finished finished) override {
    log.push_back("work");
    if (on_work) on_work();
    std::exception_ptr failure;
    try {
      work([&](std::uint64_t done, std::uint64_t) {
        progressed(done);
        if (on_progress) on_progress();
        return true;
      });
    } catch (...) {
      failure = std::current_exception();
    }
    finished(failure);
  }
  // Every pass is over by the time startWork returns.
  void finishWorkNow() override {}
  quint32 tickCount() const override { return ticks; }
  bool applicationIsActive() const override { return application_active; }
  void flashWindow() override { log.push_back("flash"); }
  void runStateChanged() override {
    run_in_progress = !run_in_progress;
    log.push_back(run_in_progress ? "run started" : "run ended");
  }
  QLocale locale() const override { return QLocale(QLocale::Russian); }
  QString currentDirectory() const override { return current_directory; }

  // The entries of `log` that begin with `prefix`.
  std::vector<std::string> Entries(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
      if (entry.starts_with(prefix)) found.push_back(entry);
    }
    return found;
  }

 private:
  void Log(const std::string& what, const QString& text) {
    log.push_back(what + text.toStdString());
  }
  bool Answer(const std::string& what, const QString& text) {
    Log(what, text);
    ticks += answer_ticks;
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text.toStdString();
      return false;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace vorsel::commands
