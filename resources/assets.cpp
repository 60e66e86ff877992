#include "resources/assets.h"

#include <QResource>
#include <QString>
#include <array>

namespace nimbrel {
namespace {

constexpr int kClipCount = 16;

std::span<const unsigned char> Lookup(int id) {
  const QResource resource(QStringLiteral(":/nimbrel/clips/%1.wav").arg(id));
  // A compressed resource has no playable bytes in place; the build stores
  // clips uncompressed, so this only guards against a broken build.
  if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression) {
    return {};
  }
  return {resource.data(), static_cast<std::size_t>(resource.size())};
}

}  // namespace

std::span<const unsigned char> ClipResource(ClipId id) noexcept {
  // Looked up once; the resource bytes are part of the executable image.
  static const std::array<std::span<const unsigned char>, kClipCount> clips = [] {
    std::array<std::span<const unsigned char>, kClipCount> all{};
    for (int i = 0; i < kClipCount; ++i) all[i] = Lookup(i + 1);
    return all;
  }();
  if (id < 1 || id > kClipCount) return {};
  return clips[id - 1];
}

}  // namespace nimbrel
