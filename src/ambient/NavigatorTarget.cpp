/*
 * Sends the position only on enabling; a marker moved later sends nothing until enabled again.
 */
#include "ambient/NavigatorTarget.h"

#include "platform/packages/navigation/RoadNavigator.h"

namespace wh {

void NavigatorTarget::OnEnable() {
  if (RoadNavigator* navigator = RoadNavigator::Instance)
    navigator->SetTarget(transform->Position());
}

}  // namespace wh
