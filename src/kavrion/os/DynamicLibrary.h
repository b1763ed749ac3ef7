#pragma once
// A system library bound at run time. The only place that loads libraries and
// looks up their functions: drivers hold one object per library.
namespace kavrion::os {

class DynamicLibrary {
 public:
  // Loads the library from the system folder only, never from the program's or
  // the current folder. isLoaded tells whether that worked.
  explicit DynamicLibrary(const char* name);
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  ~DynamicLibrary();

  bool isLoaded() const { return module_ != nullptr; }

  // The address of an exported function; null when the library is not loaded or
  // lacks the function. Cast it to the function's own type.
  void* function(const char* name) const;

  // Typed form: library.function<decltype(&DirectSoundCreate8)>("DirectSoundCreate8").
  template <typename F>
  F function(const char* name) const {
    return reinterpret_cast<F>(function(name));
  }

 private:
  void* module_;
};

}  // namespace kavrion::os
