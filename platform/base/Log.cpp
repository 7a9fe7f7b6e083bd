// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace kelvora::platform {
namespace {

// Sends each log line to standard error and to the registered listeners, all through one
// process-wide state. Write holds the state's mutex while it prints and while it runs the
// listeners, so lines from several threads do not mix, and a listener must not log or add or
// remove listeners itself. LogCapture is such a listener: it stores lines under its own mutex from
// construction to destruction.
struct LogState {
  std::mutex mutex;
  std::map<int, std::function<void(const LogLine&)>> listeners;
  int nextId = 1;
  LogLevel printLevel = LogLevel::Info;
  std::atomic<bool> printing{true};
};

// Built on first use, so static objects in other source files can log during their own start-up.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  LogLine line{level, std::string(text)};
  std::lock_guard lock(s.mutex);
  if (s.printing && level >= s.printLevel) {
    // The text is a view without a guaranteed terminator, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  for (auto& [id, listener] : s.listeners) listener(line);
}

void Log::SetPrintLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().printLevel = level;
}

void Log::SetPrinting(bool on) { State().printing = on; }

int Log::AddListener(std::function<void(const LogLine&)> listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(State().mutex);
  State().listeners.erase(id);
}

LogCapture::LogCapture(bool keepPrinting) {
  // Remembered for the destructor, so nested captures must end in reverse order to restore the
  // right value.
  restorePrinting_ = State().printing;
  if (!keepPrinting) Log::SetPrinting(false);
  id_ = Log::AddListener([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() {
  // Takes the log's mutex, so once it returns no thread is still inside the lambda that uses this
  // object.
  Log::RemoveListener(id_);
  Log::SetPrinting(restorePrinting_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace kelvora::platform
