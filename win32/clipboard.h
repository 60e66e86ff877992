#pragma once
// The window's text on the clipboard, as Unicode text (CF_UNICODETEXT), for
// the face's copy and paste. Another program may hold the clipboard for a
// moment (a clipboard manager taking in what was just copied, a viewer
// reading it): each call tries again for a few tens of ms, never so long that
// the window stops answering, and then gives up as if nothing were there.

#include <windows.h>

#include <string>

namespace nimbrel::win32 {

// Puts `text` (UTF-8) on the clipboard, in place of what was there, as
// `owner`'s.
void SetClipboardText(HWND owner, const std::string& text);

// The clipboard's text (UTF-8); empty when it has none or cannot be opened.
std::string ClipboardText(HWND owner);

}  // namespace nimbrel::win32
