#pragma once
// The program's own assets, compiled into the executable: the spoken
// clips, found by ClipId, and the Qt resource paths of the face picture and
// the two icons. Their stored bytes can be handed back to the kernel while
// unused (ReleaseStoredAssets below, stored_bytes.h).

#include <span>

#include "sound/clip_id.h"

namespace nimbrel {

// The embedded bytes of the asset at one of the resource paths below, in
// place; empty for a path the program does not store. Like a clip's, they live
// as long as the program.
std::span<const unsigned char> AssetBytes(const char* path) noexcept;

// Lets the kernel take back the pages of every asset the program stores under
// :/nimbrel (the clips, the pictures and icons, the translations), as
// ReleaseStoredBytes does; an asset read again comes back from the file.
void ReleaseStoredAssets() noexcept;

// The embedded bytes of clip `id`: the whole stored file, including any bytes
// after the end of its RIFF data (clips 9 and 13 carry two). Empty for any id
// outside 1 to kClipCount. The bytes live as long as the program.
std::span<const unsigned char> ClipResource(ClipId id) noexcept;

// The 504 x 418 face painted over the whole window.
inline constexpr char kFacePicturePath[] = ":/nimbrel/face.bmp";
// The same face drawn at 1008 x 836, beside it under the name the window
// looks for (TImage): shown on screens of more than one device pixel per pixel.
inline constexpr char kFacePicture2xPath[] = ":/nimbrel/face@2x.png";
// The application's icon.
inline constexpr char kMainIconPath[] = ":/nimbrel/mainicon.ico";
// The main window's own icon.
inline constexpr char kWindowIconPath[] = ":/nimbrel/window.ico";

}  // namespace nimbrel
