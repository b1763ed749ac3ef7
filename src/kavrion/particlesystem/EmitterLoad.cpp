// kavrion::particlesystem::Emitter: reading the two ".emt" forms.
#include <cstring>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/Log.h"
#include "kavrion/core/String.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/particlesystem/ParticleController.h"
#include "kavrion/particlesystem/ParticleFormat.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::particlesystem {

namespace {

// Turns an ".emt" file into the emitter's fields, atlas and controllers. load empties the emitter,
// looks at the first byte to choose a form, and hands the open file to load_Xml or loadBinary.
// Both forms fill the same fields, convert the distances once and append controllers in file
// order, which is later their order of effect. A reader that fails may leave the emitter half
// filled, so load clears it again. The pool and vertex buffer come last, once the particle count
// is known.
constexpr const char* kLoad = "kavrion::particlesystem::Emitter::load";
constexpr const char* kLoadXml = "kavrion::particlesystem::Emitter::load_Xml";
constexpr const char* kLoadBinary = "kavrion::particlesystem::Emitter::loadBinary";
constexpr uint8_t kMagic[4] = {0x00, 0x65, 0x6D, 0x74};
constexpr uint32_t kNameField = 64;  // frames-holder name, terminator included
constexpr float kUnit = 100.0f;      // files keep sizes and speeds in 100 pixels

// The atlas of a frames-holder name, or null when it does not load.
video::TextureAtlas* framesHolder(const char* name) {
  String path("particles/");
  path += name;
  filesystem::fixSlashes(path);
  return video::TextureAtlas::load(path.c_str());
}

}  // namespace

// Either the emitter holds the controller on return or it is deleted here, so callers must not
// touch the pointer afterwards.
void Emitter::keepController(ParticleController* controller, uint32_t& dropped) {
  if (addController(controller)) return;
  delete controller;
  ++dropped;
}

void Emitter::reportDropped(uint32_t dropped, const char* path) {
  if (dropped == 0) return;
  log("%s: file '%s' holds more than %u controllers; %u ignored", kLoad, path, kMaxControllers,
      dropped);
}

// Multiplies in place, so it must run exactly once per file, after the fields are read: a width of
// 0.5 becomes 50 pixels, and a second call would make it 5000. Lifetime, angle and the two scales
// are not distances and stay as read.
void Emitter::scaleLoadedValues() {
  width *= kUnit;
  height *= kUnit;
  depth *= kUnit;
  maxSpeed *= kUnit;
  startRadiusFrom *= kUnit;
  startRadiusTo *= kUnit;
  startSpeedFrom *= kUnit;
  startSpeedTo *= kUnit;
}

bool Emitter::load(const char* path) {
  // addController appends, so without this a second load would add its controllers to those of the
  // effect before.
  clear();
  filesystem::File* file = filesystem::open(path);
  bool loaded = false;
  if (file) {
    uint8_t first = 0;
    // The byte is only peeked at. Going back to 0 lets either reader start at the beginning of the
    // file.
    if (file->read(&first, 1) && file->seek(0)) {
      loaded = first != 0 ? load_Xml(file) : loadBinary(file);
    }
    filesystem::close(file);
  }
  if (!loaded) {
    log("%s: failed to load file '%s'", kLoad, path ? path : "");
    clear();
    return false;
  }
  return allocate();
}

bool Emitter::load_Xml(filesystem::File* file) {
  const char* path = file->getName().c_str();
  std::vector<char> bytes(file->getSize());
  pugi::xml_document document;
  if (!file->seek(0) || !file->read(bytes.data(), file->getSize()) ||
      !document.load_buffer(bytes.data(), bytes.size())) {
    log("%s: failed to parse file '%s'", kLoadXml, path);
    return false;
  }
  pugi::xml_node root = document.child("emitter");
  if (!root) {
    log("%s: no <emitter> node in file '%s'", kLoadXml, path);
    return false;
  }
  using format::floatAttribute;
  width = floatAttribute(root, "width", 0.0f);
  height = floatAttribute(root, "height", 0.0f);
  depth = floatAttribute(root, "depth", 0.0f);
  maxParticles = format::unsignedAttribute(root, "maxparticles", 0);
  maxLifetime = floatAttribute(root, "maxlifetime", 0.0f);
  maxSpeed = floatAttribute(root, "maxspeed", 0.0f);
  startDirAngle = floatAttribute(root, "startdirangle", 0.0f);
  startRadiusFrom = floatAttribute(root, "startradiusfrom", 0.0f);
  startRadiusTo = floatAttribute(root, "startradiusto", 0.0f);
  startSpeedFrom = floatAttribute(root, "startspeedfrom", 0.0f);
  startSpeedTo = floatAttribute(root, "startspeedto", 0.0f);
  widthScale = floatAttribute(root, "widthscale", 0.0f);
  heightScale = floatAttribute(root, "heightscale", 0.0f);
  flags = format::unsignedAttribute(root, "flags", 0);
  if (pugi::xml_attribute holder = root.attribute("framesholder")) {
    // An atlas that does not load arrives as null and does not fail the file. The start frame is
    // read only when a frames holder is named.
    setFrames(framesHolder(holder.value()), format::unsignedAttribute(root, "frame", 0));
  }
  scaleLoadedValues();
  uint32_t dropped = 0;
  for (pugi::xml_node element = root.child("controller"); element;
       element = element.next_sibling("controller")) {
    uint32_t kind = format::unsignedAttribute(element, "type", 0);
    ParticleController* controller = createController(kind);
    if (!controller) {
      log("%s: unknown controller kind %u in file '%s'", kLoadXml, kind, path);
      // Controllers already added are left in place here; the clear in load removes them.
      return false;
    }
    controller->loadXml(element);
    keepController(controller, dropped);
  }
  reportDropped(dropped, path);
  return true;
}

bool Emitter::loadBinary(filesystem::File* file) {
  const char* path = file->getName().c_str();
  uint8_t magic[4];
  if (!file->seek(0) || !file->read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) {
    log("%s: '%s' is not a binary emitter file", kLoadBinary, path);
    return false;
  }
  uint8_t count = 0, startFrame = 0;
  uint8_t ignored[2];
  char name[kNameField];
  uint32_t particles = 0;
  using format::readFloat;
  // The chain is the file layout: fields are read in this order and the first short read ends it.
  // Speeds come before radii here. With the four magic bytes the header takes 128 bytes: 8 + 64
  // for the name + 14 fields of four.
  bool header = format::readU8(file, count) && format::readU8(file, startFrame) &&
                file->read(ignored, 2) && file->read(name, kNameField) && readFloat(file, width) &&
                readFloat(file, height) && readFloat(file, depth) && format::readU32(file, flags) &&
                readFloat(file, maxLifetime) && readFloat(file, maxSpeed) &&
                readFloat(file, widthScale) && readFloat(file, heightScale) &&
                readFloat(file, startSpeedFrom) && readFloat(file, startSpeedTo) &&
                readFloat(file, startRadiusFrom) && readFloat(file, startRadiusTo) &&
                readFloat(file, startDirAngle) && format::readU32(file, particles);
  if (!header) {
    log("%s: the header of '%s' is cut short", kLoadBinary, path);
    return false;
  }
  maxParticles = particles;
  name[kNameField - 1] = '\0';  // 63 bytes at most, terminated or not
  if (name[0] != '\0') setFrames(framesHolder(name), startFrame);
  scaleLoadedValues();
  uint32_t dropped = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t kind = 0;
    if (!format::readU8(file, kind)) {
      log("%s: '%s' ends before controller %u of %u", kLoadBinary, path, i + 1, count);
      return false;
    }
    ParticleController* controller = createController(kind);
    if (!controller) {
      log("%s: unknown controller kind %u in file '%s'", kLoadBinary, kind, path);
      return false;
    }
    // This must come before keepController, which may delete the controller. Reading even one that
    // will be dropped moves the file on to the next kind byte.
    controller->readBinary(file);
    keepController(controller, dropped);
  }
  reportDropped(dropped, path);
  return true;
}

}  // namespace kavrion::particlesystem
