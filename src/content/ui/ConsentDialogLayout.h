// Lays out the consent dialog on its own canvas, kept with `owner` across scenes.
#pragma once

namespace wh {

class ConsentDialog;
class GameObject;

ConsentDialog* BuildConsentDialog(GameObject* owner, int sortingOrder);

}  // namespace wh
