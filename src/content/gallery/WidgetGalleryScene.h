// A fixture scene that shows every interface element at once (images and fills, texts with
// colour mark-up, buttons, a slider, a scroll view, a faded group, outlines, a drag pad and an
// animated panel), for scripted runs and screenshots of the interface toolkit.
#pragma once

namespace wh {

class Scene;
inline constexpr const char* kWidgetGallerySceneName = "WidgetGallery";
void BuildWidgetGalleryScene(Scene& scene);

}  // namespace wh
