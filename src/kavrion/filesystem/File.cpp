// The shared state of every file: size, position, name and opening provider.
#include "kavrion/filesystem/File.h"

namespace kavrion::filesystem {

File::File(const char* name, uint32_t size, Provider* provider)
    : size_(size), name_(name), provider_(provider) {}

File::~File() = default;

}  // namespace kavrion::filesystem
