// A window for the commands' tests: it records what the commands show, in
// order, and answers their questions from a script.
#pragma once

#include <deque>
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
  // "gauge max 11", "gauge shown", "error: ...", "yes/no: ...", "pump", ...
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
  // Reading the scripted clock may move it, hence mutable.
  mutable quint32 ticks = 0;
  // Added to `ticks` after every reading, to let pumps through the throttle.
  quint32 ticks_per_reading = 0;
  // Runs at every pump, as an event of the window would.
  std::function<void()> on_pump;
  QString current_directory;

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
  void pumpEvents() override {
    log.push_back("pump");
    if (on_pump) on_pump();
  }
  quint32 tickCount() const override {
    const quint32 now = ticks;
    ticks += ticks_per_reading;
    return now;
  }
  bool applicationIsActive() const override { return application_active; }
  void flashWindow() override { log.push_back("flash"); }
  void setRunInProgress(bool running) override {
    log.push_back(running ? "run started" : "run ended");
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
