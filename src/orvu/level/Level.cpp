// The level file's steps: each call runs the section that the progress names.
#include "orvu/level/Level.h"

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/filesystem/FileSystem.h"

namespace orvu {
namespace {

constexpr const char* kWhere = "orvu::Level::loadByIterations";
constexpr unsigned kParseOptions = 0x74;

// The whole file into a new document; null without a diagnostic when it cannot
// be opened, with one when it does not parse.
pugi::xml_document* parseFile(const char* fileName) {
  kavrion::filesystem::File* file = kavrion::filesystem::open(fileName);
  if (!file) return nullptr;
  const uint32_t size = file->getSize();
  // The buffer comes from pugixml's own allocator because the document later frees it with the
  // matching deallocator. An empty file still asks for one byte, so a null here means only that
  // the allocation failed.
  void* bytes = pugi::get_memory_allocation_function()(size > 0 ? size : 1);
  const bool read = bytes && (size == 0 || file->read(bytes, size));
  kavrion::filesystem::close(file);
  auto* document = new pugi::xml_document();
  pugi::xml_parse_result parsed;
  if (read) {
    // From this call the document owns the bytes, even when parsing fails, so only the branch for
    // a failed read frees them by hand.
    parsed = document->load_buffer_inplace_own(bytes, size, kParseOptions, pugi::encoding_auto);
  } else if (bytes) {
    pugi::get_memory_deallocation_function()(bytes);
  }
  if (!read || !parsed) {
    kavrion::log("%s: failed to parse file '%s'", kWhere, fileName);
    delete document;
    return nullptr;
  }
  return document;
}

}  // namespace

bool Level::loadByIterations(const char* fileName, void** document, float& progress) {
  state = kLevelLoading;
  if (!fileName || !document) return false;
  // Returns false so that a failing step can free the document and report the failure in one
  // statement; the last step ignores the result.
  auto dropDocument = [this, document]() {
    releaseLoadDocument(document);
    return false;
  };
  if (progress > 0.9f) {
    state = kLevelWaiting;
    return true;
  }
  // An empty holder restarts the load whatever the progress says: at 0.5 without a document, the
  // file is parsed again and progress falls back to 0.1.
  if (!*document || progress <= 0.0f) {
    releaseLoadDocument(document);
    *document = parseFile(fileName);
    if (!*document) return false;
    progress = 0.1f;
    state = kLevelWaiting;
    return true;
  }
  const pugi::xml_node root = static_cast<pugi::xml_document*>(*document)->child("level");
  if (!root) {
    kavrion::log("%s: no <level> node in file '%s'", kWhere, fileName);
    return dropDocument();
  }
  // Each step stores the same float literal that the next test compares with, so the match is
  // exact: 0.2f fails this test and passes the next. Change both together.
  if (progress <= 0.1f) {
    if (!loadHeader(root, fileName)) return dropDocument();
    progress = 0.2f;
  } else if (progress <= 0.2f) {
    if (!loadMusic(root, fileName)) return dropDocument();
    progress = 0.3f;
  } else if (progress <= 0.3f) {
    if (!loadSounds(root, fileName)) return dropDocument();
    progress = 0.4f;
  } else if (progress <= 0.4f) {
    loadPictures(root);
    progress = 0.5f;
  } else if (progress <= 0.5f) {
    loadCameraAndRoads(root);
    progress = 0.55f;
  } else if (progress <= 0.55f) {
    loadNavigationAndClouds(root);
    progress = 0.6f;
  } else if (progress <= 0.6f) {
    loadObjects(root);
    progress = 0.7f;
  } else if (progress <= 0.7f) {
    loadScripts(root);
    progress = 0.8f;
  } else if (progress <= 0.8f) {
    loadUnits(root);
    progress = 0.9f;
  } else {
    loadTasksAndFinish(root);
    progress = 1.0f;
    dropDocument();  // the last step frees it
  }
  state = kLevelWaiting;
  return true;
}

bool Level::load(const char* fileName) {
  void* document = nullptr;
  float progress = 0.0f;
  // A full load takes eleven successful calls, the parse and ten sections; the first failure ends
  // the loop.
  bool loaded = true;
  while (loaded && progress < 1.0f) loaded = loadByIterations(fileName, &document, progress);
  releaseLoadDocument(&document);
  return loaded;
}

void Level::releaseLoadDocument(void** document) {
  if (!document) return;
  // The cast lets the document's destructor run, and deleting null does nothing, so a repeated
  // release is harmless.
  delete static_cast<pugi::xml_document*>(*document);
  *document = nullptr;
}

}  // namespace orvu
