// kavrion::sound::DriverDSound8Win32: DirectSound 8 secondary buffers driven by a
// worker thread that applies the instances' requests every millisecond.
#include "kavrion/sound/DriverDSound8Win32.h"

// The order matters: dsound.h needs the wave formats of mmsystem.h.
#include <windows.h>   // HWND, GetDesktopWindow, Sleep
// clang-format off
#include <mmsystem.h>  // WAVEFORMATEX
#include <dsound.h>    // IDirectSound8, IDirectSoundBuffer
// clang-format on

#include <cfloat>
#include <cmath>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/sound/SoundUnits.h"
#include "kavrion/windowsystem/Window.h"

namespace kavrion::sound {

// Plays each sound from its own DirectSound buffer, decoded whole before it starts.
// createInstance2D builds a Voice and adds it to voices_; from then on the worker that init
// started compares the instance's request fields with what the voice last applied, and changes the
// buffer only where they differ. The same pass destroys stopped voices that no owner holds.
// section_ guards voices_ on both threads. The constructor must have made the device before init
// can succeed, and the destructor ends the worker before it frees the voices.
struct DriverDSound8Win32::Voice {
  Instance2D* instance = nullptr;  // one reference held
  IDirectSoundBuffer* buffer = nullptr;
  filesystem::File* file = nullptr;  // until the sound is loaded
  IDirectSound8* device = nullptr;   // one COM reference held
  WAVEFORMATEX format = {};
  float appliedVolume = 0.0f;  // instance volume x group factor as last set
  float appliedPan = 0.0f;
  bool playing = false;
  bool paused = false;
  bool loop = false;
  SoundInfo info;
};

namespace {
constexpr const char* kCreateWhere = "kavrion::sound::DriverDSound8Win32::createInstance2D";
// SetPan and SetVolume work only on a buffer made with the matching CTRL flag, and GLOBALFOCUS
// keeps it audible when another window has the focus.
constexpr DWORD kVoiceFlags = DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                              DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

WAVEFORMATEX pcmFormat(uint32_t channels, uint32_t sampleRate, uint32_t bitsPerSample) {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = WORD(channels);
  format.nSamplesPerSec = sampleRate;
  // One frame in bytes: 16-bit stereo gives 2 * (16 / 8) = 4, and at 44100 frames per second
  // 176400 bytes a second.
  format.nBlockAlign = WORD(channels * (bitsPerSample / 8));
  format.nAvgBytesPerSec = sampleRate * format.nBlockAlign;
  format.wBitsPerSample = WORD(bitsPerSample);
  return format;
}

bool isPlayableFormat(uint32_t channels, uint32_t bitsPerSample) {
  return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16);
}

// The secondary buffer's size, refused before any buffer is made when it is empty,
// beyond what DirectSound takes or would wrap.
bool bufferBytes(const SoundInfo& info, uint32_t& bytes) {
  if (!isPlayableFormat(info.channels, info.bitsPerSample)) return false;
  // Multiplied in 64 bits: 0x40000000 frames of 16-bit stereo are 2^32 bytes, which would wrap to
  // 0 in 32 bits.
  uint64_t total = uint64_t(info.bitsPerSample / 8) * info.channels * info.frameCount;
  if (total < DSBSIZE_MIN || total > DSBSIZE_MAX) return false;
  bytes = uint32_t(total);
  return true;
}

bool differs(float a, float b) { return std::fabs(a - b) >= FLT_EPSILON; }

// The frame where playing starts, inside the sound.
DWORD startOffset(float startTime, const SoundInfo& info, const WAVEFORMATEX& format) {
  double frame = std::trunc(double(startTime) * info.sampleRate);
  // Written as a negated test so that NaN, like a negative time, starts at frame 0.
  if (!(frame > 0.0)) frame = 0.0;
  if (frame >= double(info.frameCount)) frame = info.frameCount ? info.frameCount - 1 : 0;
  // Whole frames times the block size keep the offset aligned: 0.5 s at 44100 Hz in 16-bit stereo
  // is frame 22050, byte 88200.
  return DWORD(frame) * format.nBlockAlign;
}
}  // namespace

// A failure here leaves device_ null and a text in lastError_; init and createInstance2D both test
// device_ and refuse.
DriverDSound8Win32::DriverDSound8Win32(const char* libraryName)
    : library_(libraryName), section_(4000) {
  auto create = library_.function<decltype(&DirectSoundCreate8)>("DirectSoundCreate8");
  if (!create) {
    lastError_ = "Invalid dsound.dll.";
    return;
  }
  IDirectSound8* device = nullptr;
  HRESULT result = create(nullptr, &device, nullptr);
  if (FAILED(result) || !device) {
    fail("Sorry, Can't create DirectSound8.", result);
    return;
  }
  device_ = device;
}

DriverDSound8Win32::~DriverDSound8Win32() {
  // The flag is cleared first, or join would wait on a loop that does not end. The join comes
  // before section_ is taken, because the worker may need that lock to finish its pass. Buffers go
  // before the device that made them.
  keepRunning_.clear();
  join();
  destroyAllVoices();
  if (primary_) primary_->Release();
  if (device_) device_->Release();
}

// Keeps the pointer, not a copy, so error must be a string that outlives the driver, such as a
// literal. The constant false lets init report and return in one statement.
bool DriverDSound8Win32::fail(const char* error, long result) {
  lastError_ = error;
  kavrion::log("%s: %s (0x%08lX)", "kavrion::sound::DriverDSound8Win32", error,
               static_cast<unsigned long>(result));
  return false;
}

bool DriverDSound8Win32::init(const Settings& settings) {
  if (!device_ || primary_) return false;
  void* window = settings.window ? settings.window->getHandle() : nullptr;
  HWND handle = window ? static_cast<HWND>(window) : GetDesktopWindow();
  // Priority level is what permits SetFormat on the primary buffer further down.
  HRESULT result = device_->SetCooperativeLevel(handle, DSSCL_PRIORITY);
  if (FAILED(result)) return fail("Can't set cooperative level.", result);
  // DirectSound wants a primary buffer described with no size and no format, so those fields stay
  // zero and the format is set separately.
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  result = device_->CreateSoundBuffer(&desc, &primary_, nullptr);
  if (FAILED(result) || !primary_) return fail("Can't create primary buffer.", result);
  if (!isPlayableFormat(settings.channels, settings.bitsPerSample)) {
    return fail("Can't set buffer format.", 0);
  }
  WAVEFORMATEX format = pcmFormat(settings.channels, settings.sampleRate, settings.bitsPerSample);
  result = primary_->SetFormat(&format);
  if (FAILED(result)) return fail("Can't set buffer format.", result);
  // Set before the thread starts, since run tests it first and would otherwise return at once.
  keepRunning_.set();
  if (!start() || !waitUntilRunning()) {
    keepRunning_.clear();
    return fail("Can't start sound thread.", 0);
  }
  return true;
}

bool DriverDSound8Win32::isReady() { return device_ && primary_ && isRunning(); }

Instance2D* DriverDSound8Win32::createInstance2D(filesystem::File* file, SoundInfo& info,
                                                 int32_t group) {
  // Held through the decoding too, so the worker's next pass waits until the voice is complete.
  // Buffers already playing go on sounding meanwhile, but requests made to them are applied later.
  os::CriticalSectionGuard lock(section_);
  const char* name = file ? file->getName().c_str() : "";
  uint32_t bytes = 0;
  // The first reason that applies wins. bufferBytes is tested last, so bytes is set whenever
  // refusal is null.
  const char* refusal = !file || !info.reader       ? "no sound"
                        : !device_                  ? "no device"
                        : voices_.isFull()          ? "every voice is in use"
                        : !bufferBytes(info, bytes) ? "format or size not playable"
                                                    : nullptr;
  if (refusal) {
    kavrion::log("%s: '%s' refused: %s", kCreateWhere, name, refusal);
    discardSound(file, info);
    return nullptr;
  }
  auto* instance = new Instance2D(group);
  auto* voice = new Voice;
  voice->instance = instance;
  // The count goes from 1, the caller's reference, to 2 with the voice's. isFinished relies on
  // this: a count of 1 means that the caller has let go.
  instance->retain();
  voice->file = file;
  voice->device = device_;
  device_->AddRef();
  voice->info = info;
  voice->format = pcmFormat(info.channels, info.sampleRate, info.bitsPerSample);
  voice->format.cbSize = 18;
  info.decoderState = nullptr;  // the voice owns it now
  if (!fillBuffer(*voice, bytes)) {
    // Drops the voice's reference along with its file, buffer and decoder state; the release after
    // it drops the one the caller would have received.
    destroyVoice(voice);
    instance->release();
    return nullptr;
  }
  float volume =
      (instance->muted ? 0.0f : instance->volume.load()) * groupFactor(loadVolumes(), group);
  voice->buffer->SetVolume(volumeToHundredthsDb(volume));
  voice->buffer->SetPan(panToHundredthsDb(instance->pan));
  // Recorded as applied, so the first pass does not set the same values again.
  voice->appliedVolume = volume;
  voice->appliedPan = instance->pan;
  voices_.add(voice);
  return instance;
}

// Makes the buffer and decodes the whole sound into it; silence where the reader
// delivers nothing, so a truncated file never plays old memory.
bool DriverDSound8Win32::fillBuffer(Voice& voice, uint32_t bytes) {
  const char* name = voice.file->getName().c_str();
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = kVoiceFlags;
  desc.dwBufferBytes = bytes;
  desc.lpwfxFormat = &voice.format;
  HRESULT result = device_->CreateSoundBuffer(&desc, &voice.buffer, nullptr);
  if (FAILED(result) || !voice.buffer) {
    voice.buffer = nullptr;
    kavrion::log("%s: no buffer for '%s' (0x%08lX)", kCreateWhere, name,
                 static_cast<unsigned long>(result));
    return false;
  }
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0;
  DWORD secondBytes = 0;
  result =
      voice.buffer->Lock(0, 0, &first, &firstBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER);
  // The reader writes one contiguous run, so the whole sound must lie in the first region. A lock
  // that succeeded but came out short is still undone before returning.
  if (FAILED(result) || !first || firstBytes < bytes) {
    if (SUCCEEDED(result)) voice.buffer->Unlock(first, firstBytes, second, secondBytes);
    kavrion::log("%s: cannot lock the buffer for '%s' (0x%08lX)", kCreateWhere, name,
                 static_cast<unsigned long>(result));
    return false;
  }
  // Silence is the midpoint of the sample range: 0x80 for unsigned 8-bit samples, 0 for signed
  // 16-bit ones.
  std::memset(first, voice.info.bitsPerSample == 8 ? 0x80 : 0, firstBytes);
  voice.info.reader->read(voice.file, voice.info, first, 0, voice.info.frameCount);
  filesystem::close(voice.file);
  // Cleared so that destroyVoice does not close the file a second time.
  voice.file = nullptr;
  voice.buffer->Unlock(first, firstBytes, second, secondBytes);
  return true;
}

void DriverDSound8Win32::stopAll() {
  os::CriticalSectionGuard lock(section_);
  for (Voice* voice : voices_) {
    voice->instance->paused = 0;
    voice->instance->playing = 0;
  }
}

uint32_t DriverDSound8Win32::getVoiceCount() {
  os::CriticalSectionGuard lock(section_);
  return voices_.count();
}

void DriverDSound8Win32::run() {
  while (keepRunning_.isSet()) {
    pass();
    // Sleeps after pass has given up the lock, which leaves the main thread room to take it.
    Sleep(1);
  }
}

void DriverDSound8Win32::pass() {
  // Loaded once, so every voice in this pass is scaled by the same group volumes.
  Volumes volumes = loadVolumes();
  os::CriticalSectionGuard lock(section_);
  for (Voice* voice : voices_) updateVoice(*voice, groupFactor(volumes, voice->instance->group));
  // A second sweep, so a sound that updateVoice has just found ended can be freed in the same
  // pass. It runs from the back, so that removing a voice does not upset the indexes still to
  // visit.
  for (uint32_t i = voices_.count(); i-- > 0;) {
    if (!isFinished(*voices_[i])) continue;
    destroyVoice(voices_[i]);
    voices_.removeAt(i);
  }
}

void DriverDSound8Win32::updateVoice(Voice& voice, float factor) {
  Instance2D& instance = *voice.instance;
  // Muting only scales the result to 0; the instance keeps its volume for when it is unmuted.
  // Volume and pan are applied before any start, so a sound begins at the right level.
  float volume = (instance.muted ? 0.0f : instance.volume.load()) * factor;
  if (differs(volume, voice.appliedVolume)) {
    voice.buffer->SetVolume(volumeToHundredthsDb(volume));
    voice.appliedVolume = volume;
  }
  float pan = instance.pan;
  if (differs(pan, voice.appliedPan)) {
    voice.buffer->SetPan(panToHundredthsDb(pan));
    voice.appliedPan = pan;
  }
  // The acquire pairs with the release store in Instance::play: a worker that sees playing set
  // also sees the loop and startTime written before it.
  bool requested = instance.playing.load(std::memory_order_acquire) != 0;
  if (requested != voice.playing) {
    if (voice.playing) {
      voice.buffer->Stop();
      voice.playing = false;
      // Without this a sound stopped while paused would look like one to resume below, and Play
      // would start it again.
      voice.paused = false;
    } else {
      startVoice(voice);
    }
  }
  // A pause counts only while playing is set. If both were set before the start, the voice is
  // started above and paused here in the same pass.
  bool pauseWanted = instance.paused && instance.playing;
  if (pauseWanted != voice.paused) {
    voice.paused = pauseWanted;
    if (pauseWanted) {
      voice.buffer->Stop();  // keeps the position
    } else {
      voice.buffer->Play(0, 0, voice.loop ? DSBPLAY_LOOPING : 0);
    }
  }
  // Detects a sound that has run to its end. Paused voices are left out because their buffers are
  // stopped as well and would be taken for finished.
  if (voice.playing && !voice.paused && !voice.loop) {
    DWORD status = 0;
    voice.buffer->GetStatus(&status);
    if (!(status & DSBSTATUS_PLAYING)) {
      voice.playing = false;
      instance.paused = 0;
      instance.playing.store(0, std::memory_order_release);
    }
  }
}

void DriverDSound8Win32::startVoice(Voice& voice) {
  Instance2D& instance = *voice.instance;
  voice.buffer->SetCurrentPosition(startOffset(instance.startTime, voice.info, voice.format));
  // Copied at the start and reused on resume, so a later change to instance.loop waits for the
  // next start.
  voice.loop = instance.loop != 0;
  HRESULT result = voice.buffer->Play(0, 0, voice.loop ? DSBPLAY_LOOPING : 0);
  voice.paused = false;
  voice.playing = SUCCEEDED(result);
  if (!voice.playing) {
    // A sound that cannot start is over, so that a one-shot does not wait for ever.
    instance.paused = 0;
    instance.playing.store(0, std::memory_order_release);
  }
}

// Stopped, not asked to play, and only the voice holds it. The count is read first:
// once it reads 1 every request the owner wrote before letting go is visible.
bool DriverDSound8Win32::isFinished(const Voice& voice) const {
  // A sound whose owner has let go still plays to its end: the count is 1 but voice.playing keeps
  // it alive. A looping one goes on until stopAll clears its request.
  if (voice.playing || voice.instance->getHolderCount() != 1) return false;
  return voice.instance->playing.load(std::memory_order_acquire) == 0;
}

void DriverDSound8Win32::destroyVoice(Voice* voice) {
  // The tests let this serve a voice that fillBuffer left half built. Voice has no destructor, so
  // whatever it holds must be given back here before the delete. The instance itself survives if
  // an owner still has a reference.
  if (voice->info.reader) voice->info.reader->releaseInfo(voice->info);
  if (voice->file) filesystem::close(voice->file);
  if (voice->buffer) {
    voice->buffer->Stop();
    voice->buffer->Release();
  }
  if (voice->device) voice->device->Release();
  voice->instance->release();
  delete voice;
}

void DriverDSound8Win32::destroyAllVoices() {
  os::CriticalSectionGuard lock(section_);
  for (Voice* voice : voices_) destroyVoice(voice);
  // The loop leaves freed pointers in the array, so it is emptied before the lock is given up.
  voices_.clear();
}

}  // namespace kavrion::sound
