// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's log: three levels, one line each, written to standard error. Tests capture it with
// LogCapture to assert the lines a component writes.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Lines below this level are not printed (they still reach captures). Default: Info.
  static void SetPrintLevel(LogLevel level);
  /// When false nothing is printed; captures still see every line.
  static void SetPrinting(bool on);

  /// Adds a listener that sees every line; returns an id for RemoveListener. Thread-safe.
  static int AddListener(std::function<void(const LogLine&)> listener);
  static void RemoveListener(int id);
};

/// Collects every log line written while it lives (on any thread).
class LogCapture {
public:
  explicit LogCapture(bool keepPrinting = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  /// True when a line of that level (any level when omitted) contains `fragment`.
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int id_ = 0;
  bool restorePrinting_ = false;
};

}  // namespace kelvora::platform
