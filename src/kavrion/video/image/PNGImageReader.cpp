// kavrion::video::PNGImageReader: libpng reads through the engine file with a read
// callback. libpng reports fatal errors by a long jump to a recovery point; every
// libpng call that may raise one runs under guarded(), whose callees hold nothing
// that needs destroying, and a jump back ends the read as a failure.
#include "kavrion/video/image/PNGImageReader.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/video/image/ImageReaderSupport.h"

namespace kavrion::video {

namespace {

constexpr const char* kReadInfo = "kavrion::video::PNGImageReader::readInfo";
constexpr const char* kReadPixels = "kavrion::video::PNGImageReader::readPixels";
constexpr uint32_t kSignatureSize = 8;

struct Decoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  filesystem::File* file = nullptr;
  const char* where = nullptr;
  const char* name = nullptr;
  // Filled by readHeader.
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
};

void readCallback(png_structp png, png_bytep data, png_size_t n) {
  auto* file = static_cast<filesystem::File*>(png_get_io_ptr(png));
  if (n > UINT32_MAX || !file->read(data, static_cast<uint32_t>(n))) {
    png_error(png, "the file ends early");
  }
}

void errorCallback(png_structp png, png_const_charp message) {
  auto* decoder = static_cast<const Decoder*>(png_get_error_ptr(png));
  log("%s: '%s': %s", decoder->where, decoder->name, message);
  png_longjmp(png, 1);
}

void warningCallback(png_structp, png_const_charp) {}

// False when libpng gave up inside step.
bool guarded(Decoder& d, bool (*step)(Decoder&, void*), void* context) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  return step(d, context);
}

bool startDecoder(Decoder& d, filesystem::File* file, const char* where) {
  d.file = file;
  d.where = where;
  d.name = file->getName().c_str();
  png_byte signature[kSignatureSize];
  if (!file->seek(0) || !file->read(signature, kSignatureSize) ||
      png_sig_cmp(signature, 0, kSignatureSize) != 0) {
    log("%s: '%s' does not start with the PNG signature", where, d.name);
    return false;
  }
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, errorCallback, warningCallback);
  if (d.png) d.info = png_create_info_struct(d.png);
  if (!d.info) {
    log("%s: no memory to read '%s'", where, d.name);
    return false;
  }
  png_set_read_fn(d.png, file, readCallback);
  png_set_sig_bytes(d.png, kSignatureSize);
  // The engine uses no ancillary chunk but tRNS: libpng skips the others unread
  // instead of allocating the length a chunk states before reading it.
  png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  return true;
}

void endDecoder(Decoder& d) {
  if (d.png) png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
}

bool readHeaderStep(Decoder& d, void*) {
  png_read_info(d.png, d.info);
  int interlace = 0;
  png_get_IHDR(d.png, d.info, &d.width, &d.height, &d.depth, &d.colourType, &interlace, nullptr,
               nullptr);
  return true;
}

PixelFormat formatOf(const Decoder& d) {
  if (d.depth > 8) return kFormatNone;
  switch (d.colourType) {
    case PNG_COLOR_TYPE_GRAY: return kFormatA8;
    case PNG_COLOR_TYPE_RGB: return kFormatX8R8G8B8;
    case PNG_COLOR_TYPE_RGB_ALPHA: return kFormatA8R8G8B8;
    default: return kFormatNone;
  }
}

// The transformations that turn the file's rows into rows of the target format;
// false when there are none. A transparency chunk is never expanded: a grey
// image stays one byte per pixel and RGB gets the filler.
bool chooseTransforms(Decoder& d, PixelFormat from, PixelFormat to) {
  if (from != to && to != kFormatA8R8G8B8) return false;
  if (from == kFormatA8 && d.depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
  if (to == kFormatA8) return true;
  if (from == kFormatA8) png_set_gray_to_rgb(d.png);
  if (from != kFormatA8R8G8B8) png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(d.png);
  return true;
}

struct RowTarget {
  PixelFormat from, to;
  uint8_t* bits;
  uint64_t pitch;
  int passes;
};

bool prepareStep(Decoder& d, void* context) {
  auto* target = static_cast<RowTarget*>(context);
  if (!chooseTransforms(d, target->from, target->to)) return false;
  target->passes = png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  return true;
}

bool readRowsStep(Decoder& d, void* context) {
  const auto* target = static_cast<const RowTarget*>(context);
  for (int pass = 0; pass < target->passes; ++pass) {
    for (png_uint_32 y = 0; y < d.height; ++y) {
      png_read_row(d.png, target->bits + target->pitch * y, nullptr);
    }
  }
  png_read_end(d.png, nullptr);
  return true;
}

bool decodeRows(Decoder& d, PixelFormat from, const ImageInfo& info, const LockedLevel& out) {
  RowTarget target = {from, info.format, static_cast<uint8_t*>(out.bits),
                      static_cast<uint64_t>(out.pitch), 1};
  if (!guarded(d, prepareStep, &target)) {
    log("PNGImageReader can't read %s png in %s format.", pixelFormatName(from),
        pixelFormatName(info.format));
    return false;
  }
  // The row libpng will write must be the row the surface was sized for.
  if (png_get_rowbytes(d.png, d.info) != uint64_t(d.width) * pixelFormatBytes(info.format)) {
    log("%s: rows of '%s' do not decode to %s", kReadPixels, d.name,
        pixelFormatName(info.format));
    return false;
  }
  return guarded(d, readRowsStep, &target);
}

}  // namespace

PNGImageReader::PNGImageReader() : IImageReader("png\0") {}

bool PNGImageReader::readInfo(filesystem::File* file, ImageInfo& info) {
  if (!acceptsName(file)) return false;
  Decoder d;
  bool ok = startDecoder(d, file, kReadInfo) && guarded(d, readHeaderStep, nullptr);
  PixelFormat format = formatOf(d);
  if (ok && format == kFormatNone) {
    log("%s: '%s' is %d-bit colour type %d; only 8-bit or less grey, RGB and RGBA load",
        kReadInfo, d.name, d.depth, d.colourType);
    ok = false;
  }
  ok = ok && imagereader::checkSize(kReadInfo, d.name, d.width, d.height);
  if (ok) info = {static_cast<int32_t>(d.width), static_cast<int32_t>(d.height), 1, format};
  endDecoder(d);
  return ok;
}

bool PNGImageReader::readPixels(filesystem::File* file, const ImageInfo& info,
                                MipSurfaces* surfaces, uint32_t count) {
  if (!file || !surfaces) return false;
  Decoder d;
  bool ok = startDecoder(d, file, kReadPixels) && guarded(d, readHeaderStep, nullptr);
  PixelFormat from = formatOf(d);
  ok = ok && imagereader::sameImage(kReadPixels, d.name, info, d.width, d.height, from);
  uint64_t rowBytes = uint64_t(d.width) * pixelFormatBytes(info.format);
  const LockedLevel* out =
      ok ? imagereader::firstSurface(kReadPixels, d.name, surfaces, count, rowBytes) : nullptr;
  ok = out && decodeRows(d, from, info, *out);
  endDecoder(d);
  return ok;
}

}  // namespace kavrion::video
