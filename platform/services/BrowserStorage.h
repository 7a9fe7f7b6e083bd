// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data folder in the browser lives in memory and is kept in the browser's IndexedDB: the page
// loads it before the program starts, and Store() writes it back after each change. A write is
// only stored once the browser's IndexedDB transaction has completed, some milliseconds later:
// Unstored() says how many asks are still waiting (the page shows the same to its scripts). On
// the desktop every write is on disk when it returns, and both do nothing.
namespace kelvora::platform {

class BrowserStorage {
public:
  /// Asks for the data folder, as it is now, to be stored in the browser. One store runs at a
  /// time; asks made while it runs are stored by the next, together.
  static void Store();
  /// Asks made and not yet stored.
  static int Unstored();
};

}  // namespace kelvora::platform
