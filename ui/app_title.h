#pragma once
// The application's title on Linux (face/rules.h, ApplicationTitle): Linux
// programs are named in lower case, so "build/bin/nimbrel" is titled
// "Nimbrel".

#include <QString>
#include <string_view>

#include "face/rules.h"

namespace nimbrel {

inline QString ApplicationTitle(std::string_view programPath) {
  return QString::fromUtf8(face::ApplicationTitle(programPath, "/", /*capitalFirst=*/true));
}

}  // namespace nimbrel
