// Texture atlases: loading by name across the reader extensions, the one-image
// layout, copies, animation records and the ".tai" description reader.
#include "kavrion/video/render2d/TextureAtlas.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <pugixml.hpp>
#include <vector>

#include "kavrion/core/HashMap.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/TexturesManager.h"
#include "kavrion/video/image/ImageReaders.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"

namespace kavrion::video {

namespace {

// Lines logged while reading descriptions: a layout that logged anything is read
// again on every load, so that each load reports it.
uint32_t g_layoutLines = 0;

// The first four bytes of a description the engine does not read.
constexpr uint8_t kSkippedMarker[4] = {0x00, 0x54, 0x41, 0x49};

bool startsWithSkippedMarker(filesystem::File* file) {
  uint8_t head[4] = {};
  if (!file->read(head, sizeof head)) return false;
  return std::memcmp(head, kSkippedMarker, sizeof head) == 0;
}

// Only a name that exists is handed to the textures manager, so the extensions
// that are not there cost no missing-file line; one line names the atlas when no
// extension has a file.
Texture* loadImageFile(String& path) {
  const char* first = nullptr;
  for (uint32_t r = 0; r < getImageReaderCount(); ++r) {
    const IImageReader* reader = getImageReader(r);
    for (uint32_t e = 0; const char* extension = reader->getExtension(e); ++e) {
      filesystem::replaceExtension(path, extension);
      if (!first) first = extension;
      if (!filesystem::exists(path)) continue;
      if (Texture* texture = texturesmanager::load(path)) return texture;
    }
  }
  if (!first) return nullptr;
  // The manager's own line for the first name tried.
  filesystem::replaceExtension(path, first);
  return texturesmanager::load(path);
}

constexpr const char* kLoadXml = "kavrion::video::TextureAtlas::loadXML";

// Unsigned decimal numbers separated by white space; past the end, or where no
// digits follow, every read yields 0.
class NumberCursor {
 public:
  explicit NumberCursor(const char* text) : p_(text) {}

  uint32_t next() {
    while (*p_ == ' ' || (*p_ >= '\t' && *p_ <= '\r')) ++p_;
    uint64_t value = 0;
    for (; *p_ >= '0' && *p_ <= '9'; ++p_) {
      value = value * 10 + static_cast<uint32_t>(*p_ - '0');
      if (value > UINT32_MAX) value = UINT32_MAX;
    }
    return static_cast<uint32_t>(value);
  }

  // Whether a minus sign follows the last number directly; steps over it.
  bool takeMinus() {
    if (*p_ != '-') return false;
    ++p_;
    return true;
  }

 private:
  const char* p_;
};

// "0-3 7 5-4" with count 7 gives 0, 1, 2, 3, 7, 5, 4: a number followed directly
// by "-" and a second number counts towards the second one step per frame.
void readFrameList(const char* text, int32_t* frames, uint32_t count) {
  if (count == 0) return;
  NumberCursor cursor(text);
  uint32_t previous = cursor.next();
  uint32_t target = previous;
  frames[0] = static_cast<int32_t>(previous);
  for (uint32_t i = 1; i < count; ++i) {
    if (previous == target) {
      if (cursor.takeMinus()) {
        target = cursor.next();
      } else {
        previous = target = cursor.next();
        frames[i] = static_cast<int32_t>(previous);
        continue;
      }
    }
    // Bounded by the target, so neither step wraps.
    if (target > previous) {
      ++previous;
    } else if (target < previous) {
      --previous;
    }
    frames[i] = static_cast<int32_t>(previous);
  }
}

void readNumbers(const char* text, int32_t* values, uint32_t count) {
  NumberCursor cursor(text);
  for (uint32_t i = 0; i < count; ++i) values[i] = static_cast<int32_t>(cursor.next());
}

int32_t clampedSum(int32_t a, int32_t b) {
  int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

int32_t requiredInt(const pugi::xml_node& node, const char* attribute, const char* path) {
  pugi::xml_attribute value = node.attribute(attribute);
  if (!value) {
    ++g_layoutLines;
    log("%s: no '%s' attribute in <image> node in 'tai' file '%s'", kLoadXml, attribute, path);
  }
  return value.as_int();
}

// Both attributes or neither; a lone one is logged and both count as absent.
bool readPair(const pugi::xml_node& node, const char* first, const char* second, const char* path,
              int32_t& a, int32_t& b) {
  pugi::xml_attribute one = node.attribute(first);
  pugi::xml_attribute two = node.attribute(second);
  if (one && two) {
    a = one.as_int();
    b = two.as_int();
    return true;
  }
  if (one || two) {
    ++g_layoutLines;
    log("%s: invalid offset attributes in <image> node in 'tai' file '%s'", kLoadXml, path);
  }
  return false;
}

TextureAtlasImage readImage(const pugi::xml_node& node, const char* path) {
  TextureAtlasImage image = {};
  int32_t x = requiredInt(node, "x", path);
  int32_t y = requiredInt(node, "y", path);
  image.width = requiredInt(node, "width", path);
  image.height = requiredInt(node, "height", path);
  int32_t stored[2] = {image.width, image.height};
  readPair(node, "frame_width", "frame_height", path, stored[0], stored[1]);
  readPair(node, "offset_x", "offset_y", path, image.offsetX, image.offsetY);
  image.x1 = x;
  image.y1 = y;
  image.x2 = clampedSum(x, stored[0]);
  image.y2 = clampedSum(y, stored[1]);
  return image;
}

// Null (logged) when the counts pass the engine's limits.
TextureAtlas::Animation* readAnimation(const pugi::xml_node& node, const char* path) {
  uint32_t framesCount = node.attribute("frames_count").as_uint();
  uint32_t tagsCount = node.attribute("tags_count").as_uint();
  TextureAtlas::Animation* animation = TextureAtlas::Animation::create(framesCount, tagsCount);
  const char* animationName = node.attribute("name").as_string();
  if (!animation) {
    ++g_layoutLines;
    log("%s: animation '%s' with %u frames and %u tags is too large in 'tai' file '%s'", kLoadXml,
        animationName, framesCount, tagsCount, path);
    return nullptr;
  }
  animation->name.assign(animationName);
  animation->fps = node.attribute("fps").as_float(1.0f);
  readFrameList(node.attribute("frames").as_string(), animation->frames(), framesCount);
  readNumbers(node.attribute("tags").as_string(), animation->tags(), tagsCount);
  return animation;
}

uint32_t countChildren(const pugi::xml_node& root, const char* name) {
  uint32_t count = 0;
  for (pugi::xml_node node = root.child(name); node; node = node.next_sibling(name)) ++count;
  return count;
}

void readAnimations(const pugi::xml_node& root, const char* path, TextureAtlas& atlas) {
  atlas.animations = new TextureAtlas::Animation*[countChildren(root, "animation")];
  for (pugi::xml_node node : root.children("animation")) {
    if (TextureAtlas::Animation* animation = readAnimation(node, path)) {
      atlas.animations[atlas.animationCount++] = animation;
    }
  }
}

bool parseFile(filesystem::File* file, pugi::xml_document& document) {
  std::vector<char> bytes(file->getSize());
  if (!file->seek(0) || !file->read(bytes.data(), file->getSize())) return false;
  return document.load_buffer(bytes.data(), bytes.size());
}

// The root's version is present and 1; logs otherwise.
bool checkRoot(const pugi::xml_node& root, const char* path) {
  if (!root) {
    log("%s: no <texture_atlas> node in 'tai' file '%s'", kLoadXml, path);
    return false;
  }
  pugi::xml_attribute version = root.attribute("version");
  if (!version) {
    log("%s: no attribute 'version' in <texture_atlas> node in 'tai' file '%s'", kLoadXml, path);
    return false;
  }
  if (version.as_uint() != 1) {
    log("%s: unsupported atlas version %u in file '%s'", kLoadXml, version.as_uint(), path);
    return false;
  }
  return true;
}

}  // namespace

float TextureAtlas::Animation::duration() const { return static_cast<float>(framesCount) / fps; }

TextureAtlas::Animation* TextureAtlas::Animation::create(uint32_t framesCount, uint32_t tagsCount) {
  if (framesCount > limits::kMaxAtlasAnimationFrames) return nullptr;
  if (tagsCount > limits::kMaxAtlasAnimationTags) return nullptr;
  size_t values = static_cast<size_t>(framesCount) + tagsCount;
  void* memory = ::operator new(sizeof(Animation) + values * sizeof(int32_t));
  auto* animation = new (memory) Animation();
  animation->fps = 1.0f;
  animation->framesCount = framesCount;
  animation->tagsCount = tagsCount;
  std::memset(animation->frames(), 0, values * sizeof(int32_t));
  return animation;
}

TextureAtlas::Animation* TextureAtlas::Animation::copy(const Animation& source) {
  Animation* animation = create(source.framesCount, source.tagsCount);
  if (!animation) return nullptr;
  animation->name = source.name;
  animation->fps = source.fps;
  size_t values = static_cast<size_t>(source.framesCount) + source.tagsCount;
  std::memcpy(animation->frames(), source.frames(), values * sizeof(int32_t));
  return animation;
}

void TextureAtlas::Animation::destroy(Animation* animation) {
  if (!animation) return;
  animation->~Animation();
  ::operator delete(animation);
}

// One package description's layout, shared by the atlases loaded from it while
// any of them lives. A package's files never change; other providers' may, so
// their descriptions are read on every load.
struct SharedAtlasLayout {
  String path;                                     // the description's; the map's key
  TextureAtlas* layout = nullptr;                  // a copy holding no texture use
  Texture* texture = nullptr;                      // the loads' texture, held by every user
  const filesystem::Provider* provider = nullptr;  // the package that served it
  uint32_t users = 0;
  HashMap<SharedAtlasLayout*, limits::kTexturesBuckets>::Node* node = nullptr;
};

namespace {

using SharedLayouts = HashMap<SharedAtlasLayout*, limits::kTexturesBuckets>;

// Never destroyed: atlases held by static objects may be deleted after it.
SharedLayouts& sharedLayouts() {
  static auto* map = new SharedLayouts();
  return *map;
}

// The provider that filesystem::open asks first among those holding the name.
const filesystem::Provider* answeringProvider(const String& path) {
  for (uint32_t i = filesystem::getProviderCount(); i > 0; --i) {
    const filesystem::Provider* provider = filesystem::getProvider(i - 1);
    if (provider->exists(path.c_str())) return provider;
  }
  return nullptr;
}

// The layout of an earlier load still serves this one: no names wanted, the same
// texture, and the same package would serve the description.
bool stillServes(const SharedAtlasLayout& shared, const Texture* texture,
                 TextureAtlasNames** names) {
  return !names && shared.texture == texture && answeringProvider(shared.path) == shared.provider;
}

}  // namespace

TextureAtlas* TextureAtlas::load(const char* name, TextureAtlasNames** names) {
  if (names) *names = nullptr;
  // Room for any extension: the image names tried and the description's reuse
  // one buffer.
  String path;
  path.reserve(static_cast<uint32_t>(name ? std::strlen(name) : 0) + 8);
  path.assign(name);
  filesystem::fixSlashes(path);
  Texture* texture = loadImageFile(path);
  if (!texture) return nullptr;
  filesystem::replaceExtension(path, "tai");
  SharedLayouts::Node* node = sharedLayouts().find(path.c_str());
  if (node && stillServes(*node->value, texture, names)) {
    auto* atlas = new TextureAtlas(*node->value->layout, texture);
    atlas->shared_ = node->value;
    ++node->value->users;
    return atlas;
  }
  filesystem::File* description = filesystem::open(path);
  const uint32_t linesBefore = g_layoutLines;
  auto* atlas = new TextureAtlas(texture, description, names);
  const filesystem::Provider* provider = description ? description->getProvider() : nullptr;
  filesystem::close(description);
  if (!node && atlas->described_ && g_layoutLines == linesBefore &&
      dynamic_cast<const filesystem::PackageProvider*>(provider)) {
    auto* shared = new SharedAtlasLayout;
    shared->path = path;
    shared->layout = new TextureAtlas(*atlas, nullptr);
    shared->texture = texture;
    shared->provider = provider;
    shared->users = 1;
    shared->node = sharedLayouts().add(shared->path.c_str(), shared);
    atlas->shared_ = shared;
  }
  return atlas;
}

TextureAtlas::TextureAtlas(Texture* texture, filesystem::File* description,
                           TextureAtlasNames** names)
    : texture(texture) {
  if (names) *names = nullptr;
  if (description) {
    if (!startsWithSkippedMarker(description) && description->seek(0)) {
      described_ = loadXML(description, names);
    }
    name = description->getName();
  }
  if (imageCount == 0) setSingleImage();
}

TextureAtlas::TextureAtlas(const TextureAtlas& other)
    : TextureAtlas(other, texturesmanager::acquire(other.texture)) {}

namespace {

size_t alignedUp(size_t bytes) {
  constexpr size_t kAlign = alignof(std::max_align_t);
  return (bytes + kAlign - 1) / kAlign * kAlign;
}

size_t animationBytes(const TextureAtlas::Animation& animation) {
  return sizeof(TextureAtlas::Animation) +
         (static_cast<size_t>(animation.framesCount) + animation.tagsCount) * sizeof(int32_t);
}

}  // namespace

// A copy's layout is one allocation: the animation list, the images, then each
// animation record with its numbers. Sprites copy atlases by the dozen.
TextureAtlas::TextureAtlas(const TextureAtlas& other, Texture* heldTexture)
    : texture(heldTexture),
      texelWidth(other.texelWidth),
      texelHeight(other.texelHeight),
      imageCount(other.imageCount),
      animationCount(other.animationCount),
      name(other.name) {
  const size_t listBytes = alignedUp(sizeof(Animation*) * animationCount);
  const size_t imageBytes = alignedUp(sizeof(TextureAtlasImage) * imageCount);
  size_t bytes = listBytes + imageBytes;
  for (uint32_t i = 0; i < animationCount; ++i)
    bytes += alignedUp(animationBytes(*other.animations[i]));
  auto* block = static_cast<uint8_t*>(::operator new(bytes > 0 ? bytes : 1));
  layoutBlock_ = block;
  animations = reinterpret_cast<Animation**>(block);
  images = reinterpret_cast<TextureAtlasImage*>(block + listBytes);
  if (imageCount > 0) std::memcpy(images, other.images, sizeof(TextureAtlasImage) * imageCount);
  uint8_t* at = block + listBytes + imageBytes;
  for (uint32_t i = 0; i < animationCount; ++i) {
    const Animation& source = *other.animations[i];
    auto* animation = new (at) Animation();
    animation->name = source.name;
    animation->fps = source.fps;
    animation->framesCount = source.framesCount;
    animation->tagsCount = source.tagsCount;
    const size_t values = static_cast<size_t>(source.framesCount) + source.tagsCount;
    if (values > 0) std::memcpy(animation->frames(), source.frames(), values * sizeof(int32_t));
    animations[i] = animation;
    at += alignedUp(animationBytes(source));
  }
}

TextureAtlas::~TextureAtlas() {
  freeLayout();
  texturesmanager::release(texture);
  if (shared_ && --shared_->users == 0) {
    sharedLayouts().erase(shared_->node);
    delete shared_->layout;
    delete shared_;
  }
}

void TextureAtlas::freeLayout() {
  if (layoutBlock_) {
    for (uint32_t i = 0; i < animationCount; ++i) animations[i]->~Animation();
    ::operator delete(layoutBlock_);
    layoutBlock_ = nullptr;
  } else {
    for (uint32_t i = 0; i < animationCount; ++i) Animation::destroy(animations[i]);
    delete[] animations;
    delete[] images;
  }
  animations = nullptr;
  images = nullptr;
  animationCount = 0;
  imageCount = 0;
}

bool TextureAtlas::loadXML(filesystem::File* file, TextureAtlasNames** names) {
  if (names) *names = nullptr;
  if (!file) return false;
  const char* path = file->getName().c_str();
  pugi::xml_document document;
  if (!parseFile(file, document)) {
    log("%s: failed to parse 'tai' file '%s'", kLoadXml, path);
    return false;
  }
  pugi::xml_node root = document.child("texture_atlas");
  if (!checkRoot(root, path)) return false;
  uint32_t count = countChildren(root, "image");
  uint64_t nameBytes = 0;
  for (pugi::xml_node image : root.children("image")) {
    nameBytes += std::strlen(image.attribute("name").as_string()) + 1;
  }
  if (count == 0) return false;
  freeLayout();
  TextureAtlasNames* table = names ? new TextureAtlasNames(nameBytes, count, this) : nullptr;
  images = new TextureAtlasImage[count];
  for (pugi::xml_node node : root.children("image")) {
    if (table) table->set(imageCount, node.attribute("name").as_string());
    images[imageCount++] = readImage(node, path);
  }
  readAnimations(root, path, *this);
  setReferenceSize(root.attribute("width").as_int(), root.attribute("height").as_int());
  if (names) *names = table;
  return true;
}

const TextureAtlas::Animation* TextureAtlas::findAnimation(const char* animationName) const {
  if (!animationName) return nullptr;
  for (uint32_t i = 0; i < animationCount; ++i) {
    if (std::strcmp(animations[i]->name.c_str(), animationName) == 0) return animations[i];
  }
  return nullptr;
}

void TextureAtlas::setReferenceSize(int32_t width, int32_t height) {
  // A reference side of 0 stands for the texture's own size, for both sides.
  if ((width == 0 || height == 0) && texture) {
    width = texture->width;
    height = texture->height;
  }
  // A texture without size leaves every coordinate 0 instead of dividing by 0.
  float w = static_cast<float>(width);
  float h = static_cast<float>(height);
  texelWidth = w != 0.0f ? 1.0f / w : 0.0f;
  texelHeight = h != 0.0f ? 1.0f / h : 0.0f;
  for (uint32_t i = 0; i < imageCount; ++i) {
    TextureAtlasImage& image = images[i];
    image.uLeft = w != 0.0f ? static_cast<float>(image.x1) / w : 0.0f;
    image.vTop = h != 0.0f ? static_cast<float>(image.y1) / h : 0.0f;
    image.uRight = w != 0.0f ? static_cast<float>(image.x2) / w : 0.0f;
    image.vBottom = h != 0.0f ? static_cast<float>(image.y2) / h : 0.0f;
  }
}

void TextureAtlas::setSingleImage() {
  freeLayout();
  int32_t width = texture ? texture->width : 0;
  int32_t height = texture ? texture->height : 0;
  images = new TextureAtlasImage[1];
  imageCount = 1;
  images[0] = TextureAtlasImage{0, 0, width, height, 0, 0, 0, 0, width, height, 0, 0};
  setReferenceSize(0, 0);
  name = texture ? texture->getName() : "";
  filesystem::fixSlashes(name);
}

}  // namespace kavrion::video
