#include "ui/app_title.h"

namespace nimbrel {

QString ApplicationTitle(std::string_view programPath) {
  const auto slash = programPath.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  QString title = QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())).left(255);
  if (title.isEmpty()) return title;
  return title.left(1).toUpper() + title.mid(1).toLower();
}

}  // namespace nimbrel
