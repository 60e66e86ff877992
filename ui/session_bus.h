#pragma once
// The desktop's session bus, which the calculator uses only to reach a screen
// reader. Started outside a desktop session, with no bus to find, the D-Bus
// library would start a bus of its own (dbus-launch and a bus daemon), and
// that bus outlives the calculator until the X server ends. The calculator
// leaves nothing running behind it, so it never has a bus started for it:
// where there is none, there is nothing to read the window aloud either.

namespace nimbrel {

// Where the environment names no session bus and the user's runtime folder
// holds none, points the D-Bus library at an address that refuses at once.
// Call before any thread starts: it may change the environment.
void KeepToExistingSessionBus();

}  // namespace nimbrel
