/*
 * Switches the listed objects off on each enable; nothing here reactivates them.
 */
#include "transport/StopsModelActivation.h"

#include "platform/core/GameObject.h"

namespace wh {

void StopsModelActivation::OnEnable() {
  for (const Ref<GameObject>& model : _modelReplacment) {
    // Empty entries are skipped.
    if (model) model->SetActive(false);
  }
}

}  // namespace wh
