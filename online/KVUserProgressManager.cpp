#include "online/KVUserProgressManager.h"

#include "platform/base/Log.h"

namespace kelvora {

void KVUserProgressManager::DataHasChange() { platform::Log::Warning("ProgressManager: Instance is null"); }

}  // namespace kelvora
