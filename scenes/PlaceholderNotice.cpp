/*
 * Writes the component's message to the information log on start.
 */
#include "scenes/PlaceholderNotice.h"

#include "platform/base/Log.h"

namespace kelvora {

void PlaceholderNotice::Start() { platform::Log::Info(mensaje); }

}  // namespace kelvora
