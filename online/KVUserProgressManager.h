#pragma once
// Progress synchronisation's entry point for "a progress value changed". This is the stand-in
// kept until progress sync is built: there is no instance yet, so every change is only logged.
// The real manager (same name and call) replaces it with progress sync.
namespace kelvora {

class KVUserProgressManager {
public:
  /// Re-reads the progress values into the sync record and marks it for sending; without an
  /// instance it logs "ProgressManager: Instance is null".
  static void DataHasChange();
};

}  // namespace kelvora
