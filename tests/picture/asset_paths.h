#pragma once

#include <string>

namespace picture_test {

// The three files under test: the committed ones unless the command line
// names others (the regeneration test points them at a fresh run).
struct AssetPaths {
  std::string face;
  std::string mainIcon;
  std::string windowIcon;
};

AssetPaths &assetPaths();

}  // namespace picture_test
