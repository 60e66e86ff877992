#include "resources/assets.h"

#include <QResource>
#include <QString>

namespace nimbrel {

std::span<const unsigned char> ClipResource(ClipId id) noexcept {
  if (!IsClipId(id)) return {};
  // A lookup in the resource tree compiled into the executable: no file, no
  // copy, cheap enough to do on every key press.
  const QResource resource(QStringLiteral(":/nimbrel/clips/%1.wav").arg(id));
  // A compressed resource has no playable bytes in place; the build stores
  // the clips uncompressed, so this only guards against a broken build.
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
    return {};
  }
  return {resource.data(), static_cast<std::size_t>(resource.size())};
}

}  // namespace nimbrel
