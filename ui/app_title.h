#pragma once
// The application's title, which captions the error box: the program file's
// name without its folder, cut at its first dot, with a capital first letter
// and the rest in lower case ("build/bin/nimbrel" gives "Nimbrel"), at most
// 255 characters. Linux programs are named in lower case, so the capital is
// ours to add.

#include <QString>
#include <string_view>

namespace nimbrel {

QString ApplicationTitle(std::string_view programPath);

}  // namespace nimbrel
