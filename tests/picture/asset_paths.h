#pragma once

#include <string>

namespace picture_test {

// The files under test: the committed ones unless the command line names
// others (the regeneration test points them at a fresh run).
struct AssetPaths {
  std::string face;
  std::string face2x;  // the face at twice the size
  std::string mainIcon;
  std::string windowIcon;
  std::string desktopIcons;  // the folder of the window icon's sizes for the desktop
};

AssetPaths &assetPaths();

}  // namespace picture_test
