#pragma once
// The input system holds one reference to each device's current driver.
namespace kavrion::input {

// Retains the new driver, makes it current, releases the previous one.
template <typename D>
void replaceDriver(D*& current, D* driver) {
  if (!driver) return;
  driver->retain();
  D* previous = current;
  current = driver;
  if (previous) previous->release();
}

template <typename D>
void releaseDriverOf(D*& current) {
  D* previous = current;
  current = nullptr;
  if (previous) previous->release();
}

}  // namespace kavrion::input
