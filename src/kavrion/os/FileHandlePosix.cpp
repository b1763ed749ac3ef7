// kavrion::os::FileHandle over POSIX descriptors for the native build. Only
// regular files open (as on Windows, a folder is no file); the descriptor is
// opened without blocking so that a FIFO cannot stall the open.
#include "kavrion/os/FileHandle.h"

#include <fcntl.h>      // open, fcntl
#include <sys/stat.h>   // fstat
#include <unistd.h>     // read, write, lseek, close

#include <cerrno>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Strings.h"

namespace kavrion::os {

namespace {

constexpr int kCreation[] = {0, O_CREAT | O_TRUNC, O_CREAT | O_EXCL};

int flagsFor(uint32_t access) {
  if ((access & kFileRead) && (access & kFileWrite)) return O_RDWR;
  return (access & kFileWrite) ? O_WRONLY : O_RDONLY;
}

// Regular files only, and blocking again once that is known.
bool acceptDescriptor(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  int flags = fcntl(fd, F_GETFL);
  return flags != -1 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

}  // namespace

bool FileHandle::open(const char* path, uint32_t access, FileCreation creation) {
  uint32_t index = static_cast<uint32_t>(creation);
  if (isOpen() || index >= sizeof kCreation / sizeof kCreation[0] || !path ||
      strings::utf8Length(path) >= limits::kMaxPath) {
    return false;
  }
  int fd = ::open(path, flagsFor(access) | kCreation[index] | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return false;
  if (!acceptDescriptor(fd)) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

void FileHandle::close() {
  if (isOpen()) ::close(static_cast<int>(handle_));
  handle_ = kNone;
}

bool FileHandle::getSize(uint64_t& size) const {
  struct stat info;
  if (!isOpen() || fstat(static_cast<int>(handle_), &info) != 0) return false;
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

// A descriptor may transfer less than asked before the end: loop until done.
bool FileHandle::read(void* destination, uint32_t n, uint32_t& got) {
  got = 0;
  while (got < n) {
    ssize_t r = ::read(static_cast<int>(handle_), static_cast<char*>(destination) + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    got += static_cast<uint32_t>(r);
  }
  return true;
}

bool FileHandle::write(const void* source, uint32_t n, uint32_t& written) {
  written = 0;
  while (written < n) {
    ssize_t r = ::write(static_cast<int>(handle_), static_cast<const char*>(source) + written,
                        n - written);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    written += static_cast<uint32_t>(r);
  }
  return true;
}

bool FileHandle::flush() { return fsync(static_cast<int>(handle_)) == 0; }

bool FileHandle::seek(uint64_t offset) {
  return lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) != -1;
}

}  // namespace kavrion::os
