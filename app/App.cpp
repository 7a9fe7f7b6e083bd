#include "app/App.h"

namespace kelvora {

int RunApp(const std::vector<std::string>&) { return 0; }

}  // namespace kelvora
