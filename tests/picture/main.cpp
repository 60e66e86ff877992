// picture_tests [gtest options] [--face=PATH] [--face2x=PATH] [--mainicon=PATH] [--window-icon=PATH]
//               [--desktop-icons=DIR]
//
// Without paths the committed files under resources/ are checked.
#include "tests/picture/asset_paths.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <cstdio>
#include <string_view>

namespace picture_test {

namespace {
AssetPaths paths{NIMBREL_RESOURCES_DIR "/face.bmp", NIMBREL_RESOURCES_DIR "/face@2x.png",
                 NIMBREL_RESOURCES_DIR "/mainicon.ico", NIMBREL_RESOURCES_DIR "/window.ico",
                 NIMBREL_RESOURCES_DIR "/icons"};
}  // namespace

AssetPaths &assetPaths() { return paths; }

}  // namespace picture_test

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  picture_test::AssetPaths &paths = picture_test::assetPaths();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    const auto take = [&](std::string_view option, std::string &into) {
      if (!arg.starts_with(option)) return false;
      into = std::string(arg.substr(option.size()));
      return true;
    };
    if (!take("--face=", paths.face) && !take("--face2x=", paths.face2x) && !take("--mainicon=", paths.mainIcon) &&
        !take("--window-icon=", paths.windowIcon) && !take("--desktop-icons=", paths.desktopIcons)) {
      std::fprintf(stderr, "picture_tests: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  // Qt finds its image format plugins (the icon reader) through the
  // application object.
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
