#pragma once
// Reading a whole file into memory for the clip tools, with errors that name it.

#include <string>
#include <vector>

namespace nimbrel::clips {

// Throws std::runtime_error naming the file when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::string& path);

}  // namespace nimbrel::clips
