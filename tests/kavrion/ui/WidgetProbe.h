#pragma once
// A widget that counts what the tree does to it: updates and draws it takes part
// in (while visible), its destruction, the cursors it was given and its onShow
// calls.
#include <vector>

#include "kavrion/ui/Widget.h"
#include "kavrion/ui/Window.h"

namespace kavrion::ui::test {

struct Counts {
  int updates = 0;
  int draws = 0;
  int destroyed = 0;
};

template <typename Base>
class ProbeOf : public Base {
 public:
  explicit ProbeOf(Counts* counts) : counts_(counts) {}
  ~ProbeOf() override { ++counts_->destroyed; }

  void update(float dt, const Point& cursor) override {
    if (this->isVisible()) {
      ++counts_->updates;
      cursors.push_back(cursor);
    }
    Base::update(dt, cursor);
  }
  void draw() override {
    if (this->isVisible()) ++counts_->draws;
    Base::draw();
  }
  void onShow(bool shown) override { shows.push_back(shown); }

  std::vector<Point> cursors;
  std::vector<bool> shows;

 private:
  Counts* counts_;
};

using Probe = ProbeOf<Widget>;
using WindowProbe = ProbeOf<Window>;

// Makes a child of parent owned by the tree alone (the creator's reference is
// dropped), at (x, y).
template <typename Kind, typename... Args>
Kind* attach(Widget* parent, int32_t x, int32_t y, Args&&... args) {
  auto* child = new Kind(std::forward<Args>(args)...);
  child->setPosition(Point{x, y});
  child->setParent(parent);
  child->release();
  return child;
}

}  // namespace kavrion::ui::test
