#pragma once
// kavrion::Thread: a system thread running one object's run. The running flag is
// set exactly while run executes; the owner stops the thread through its own
// keep-running flag and waits until isRunning turns false. Windows only for now:
// no native-build code starts a thread.
#include <atomic>
#include <cstdint>

namespace kavrion {

// A flag byte shared between threads: set to 0x7F, cleared to 0.
class ThreadFlag {
 public:
  static constexpr uint8_t kSet = 0x7F;

  void set() { value_.fetch_or(kSet); }
  void clear() { value_.exchange(0); }
  bool isSet() const { return value_.load() == kSet; }

 private:
  std::atomic<uint8_t> value_{0};
};

class Thread {
 public:
  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // Closes the thread handle; the thread must have ended (see join).
  virtual ~Thread();

  // Starts a thread that calls run; false when the system refuses.
  bool start();
  // Waits until run has begun; false when the thread ended without running.
  bool waitUntilRunning();
  // Waits until the thread has ended (after isRunning turned false).
  void join();
  bool isRunning() const { return running_.isSet(); }

 protected:
  virtual void run() = 0;

 private:
  static unsigned __stdcall entry(void* argument);

  void* handle_ = nullptr;  // the system thread; none when null
  ThreadFlag running_;
};

}  // namespace kavrion
