/*
 * Loads a file byte for byte through a binary stream; a path that cannot be opened ends in an
 * exception, not in an empty result.
 */
#include "tools/clips/wave_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nimbrel::clips {

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(path + ": read failed");
  return bytes;
}

}  // namespace nimbrel::clips
