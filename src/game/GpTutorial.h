// The first-level tutorial: one page per step over the driving view, the next page on each
// click; after the last it records that the tutorial was seen, so it never shows again.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Text;
class Torv_MobileButtons;

class GpTutorial : public Behaviour {
 public:
  // The pages in order; the first is shown from the start.
  std::vector<Ref<GameObject>> _tutorialObjects;
  // The view number on the camera page.
  Ref<Text> _camCountTxt;
  // The level's driving controls; the registered ones when unset.
  Ref<Torv_MobileButtons> _mobileButtons;

  // The "next" button: hides the page and shows the next, or ends the tutorial after the last.
  void GetClick();
  // The camera page's button: shows the next views, then goes on like "next".
  void CamClick();

  int CurrentStep() const { return _btnClick; }

 private:
  Torv_MobileButtons* Controls() const;

  int _btnClick = 0;
};

}  // namespace wh
