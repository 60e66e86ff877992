#pragma once
// The program's own assets, compiled into the executable: the sixteen spoken
// clips, found by ClipId, and the Qt resource paths of the face picture and
// the two icons.

#include <span>

#include "engine/clip_id.h"

namespace nimbrel {

// The embedded bytes of clip `id`: the whole stored file, including any bytes
// after the end of its RIFF data (clips 9 and 13 carry two). Empty for any id
// outside 1 to 16. The bytes live as long as the program.
std::span<const unsigned char> ClipResource(ClipId id) noexcept;

// The 504 x 418 face painted over the whole window.
inline constexpr char kFacePicturePath[] = ":/nimbrel/face.bmp";
// The application's icon.
inline constexpr char kMainIconPath[] = ":/nimbrel/mainicon.ico";
// The main window's own icon.
inline constexpr char kWindowIconPath[] = ":/nimbrel/window.ico";

}  // namespace nimbrel
