#include "ui/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace nimbrel {

void KeepToExistingSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  // A systemd user session keeps its bus here without naming it in the
  // environment; the D-Bus library looks here before it starts one.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    struct stat bus {};
    if (stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode)) return;
  }
  // Not a socket: connecting fails at once, and nothing is started.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

}  // namespace nimbrel
