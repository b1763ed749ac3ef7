#pragma once
// A ".hpkg" package archive as a file provider. The archive is a flat run of
// entries (header, name, stored bytes), each stored as is or as one zlib stream;
// the directory is read once when the provider is made. Stored entries are read
// on demand from the one shared archive handle, zlib entries are inflated whole
// by their first read, straight into the reader's memory when it asks for all.
// The engine only reads archives: tools/hpkg writes them.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/filesystem/HashBasedProvider.h"
#include "kavrion/filesystem/SharedFile.h"

namespace kavrion::filesystem {

enum class PackageMethod : uint8_t {
  Stored = 0,
  ZLib = 1,
};

// What the mount found. The directory is checked as tools/hpkg writes it: a count
// the entries fill exactly, named and distinct entries of a known method, content
// sizes their stored bytes can hold (a stored entry's exactly) and stored bytes
// within the archive. The streams themselves are checked only when opened.
enum class PackageState : uint8_t {
  Missing,  // the archive cannot be opened
  Damaged,  // not an hpkg archive, or its directory does not hold together
  Whole,
};

// One directory entry, with its sizes already checked against the archive.
class PackageProviderItem : public HashBasedProviderItem {
 public:
  PackageProviderItem(const String& name, uint8_t method, uint32_t contentSize,
                      uint64_t storedSize, uint32_t storedOffset)
      : HashBasedProviderItem(name),
        method_(method),
        contentSize_(contentSize),
        storedSize_(storedSize),
        storedOffset_(storedOffset) {}

  uint8_t getMethod() const { return method_; }
  uint32_t getContentSize() const { return contentSize_; }
  uint64_t getStoredSize() const { return storedSize_; }
  uint32_t getStoredOffset() const { return storedOffset_; }

 private:
  uint8_t method_;
  uint32_t contentSize_;
  uint64_t storedSize_;  // as recorded; may pass the archive's end
  uint32_t storedOffset_;
};

class PackageProvider : public HashBasedProvider {
 public:
  // Opens the archive and indexes its directory. An archive that cannot be opened
  // or is not an hpkg archive gives an empty index; a damaged directory keeps the
  // entries it can serve, and the state tells the caller it is damaged.
  explicit PackageProvider(const String& archivePath);
  ~PackageProvider() override;

  // Null for an unknown name, an entry of an unknown method, and a zlib entry
  // whose stream passes the archive's end; a stream that does not inflate to
  // exactly its content size fails the file's reads instead.
  File* open(const char* name) override;
  void close(File* file) override;

  const String& getArchivePath() const { return archivePath_; }
  PackageState getState() const { return state_; }

 private:
  void readDirectory();
  bool readEntry(uint64_t& position, uint64_t archiveSize);
  void addEntry(const String& name, const uint8_t* header, uint64_t storedOffset,
                uint64_t archiveSize);

  String archivePath_;
  SharedFile archive_;
  PackageState state_ = PackageState::Whole;
};

// A file inside a package: reads go to the shared archive or to memory.
class PackageFile : public File {
 public:
  PackageFile(const char* name, Provider* provider, const PackageProviderItem& item,
              SharedFile& archive);

  bool write(const void* source, uint32_t n) override;
  bool seek(uint32_t offset) override;

 protected:
  uint64_t storedSize_;
  uint32_t storedOffset_;
  SharedFile& archive_;
};

// A stored entry, read on demand; never past its own content.
class UncompressedPackageFile : public PackageFile {
 public:
  using PackageFile::PackageFile;
  bool read(void* destination, uint32_t n) override;
};

// An entry served from memory once its content is in the buffer.
class CompressedPackageFile : public PackageFile {
 public:
  using PackageFile::PackageFile;
  ~CompressedPackageFile() override;
  bool read(void* destination, uint32_t n) override;

 protected:
  uint8_t* buffer_ = nullptr;
};

class ZLibPackageFile : public CompressedPackageFile {
 public:
  using CompressedPackageFile::CompressedPackageFile;

  // Checks that the stream lies inside the archive; the stream itself is inflated
  // by the first read. False (with a diagnostic) when it passes the archive's end,
  // or for empty content whose stream does not end at once.
  bool load();

  // A read fails (with a diagnostic) unless the stream ends exactly at the content
  // size.
  bool read(void* destination, uint32_t n) override;

 private:
  static constexpr uint32_t kInflateWindow = 32768;

  bool inflateWhole(uint8_t* out, const char* operation);
};

}  // namespace kavrion::filesystem
