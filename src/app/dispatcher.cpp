#include "app/dispatcher.h"

namespace glidemark::app {

// The command table is not filled in yet: no name is the program's.
bool invoke_handler(const std::shared_ptr<platform::AppHandle>&, platform::InvokeCall&) {
  return false;
}

}  // namespace glidemark::app
