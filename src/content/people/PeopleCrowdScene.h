// A benchmark view: 200 walking figures on a plaza filling a 1280x720 picture, and the same
// plaza empty, so that the difference is what the figures cost to draw; and the same crowd with
// every figure skinned and drawn on its own, the slower reference, or instanced at full detail.
#pragma once

namespace wh {

class Scene;
inline constexpr const char* kPeopleCrowdSceneName = "PeopleCrowd";
inline constexpr const char* kPeopleCrowdEmptySceneName = "PeopleCrowdEmpty";
inline constexpr const char* kPeopleCrowdPerFigureSceneName = "PeopleCrowdPerFigure";
void BuildPeopleCrowdScene(Scene& scene);
inline constexpr const char* kPeopleCrowdFullDetailSceneName = "PeopleCrowdFullDetail";
void BuildPeopleCrowdPerFigureScene(Scene& scene);
void BuildPeopleCrowdFullDetailScene(Scene& scene);
void BuildPeopleCrowdEmptyScene(Scene& scene);

}  // namespace wh
