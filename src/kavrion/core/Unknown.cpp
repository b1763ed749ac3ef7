// kavrion::Unknown: the intrusive reference count every shared engine object carries.
#include "kavrion/core/Unknown.h"

namespace kavrion {

Unknown::~Unknown() = default;

uint32_t Unknown::retain() {
  ++refCount_;
  state_ = kStateHeld;
  return refCount_;
}

uint32_t Unknown::release() {
  if (refCount_ == 1) {
    state_ = kStateDestroying;
    delete this;
    return 0;
  }
  --refCount_;
  return refCount_;
}

}  // namespace kavrion
