// Sprite factories.
#include "platform/ui/Sprite.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

namespace wh {

// Builds sprites, one factory per shape. Each factory fills a new Sprite and hands it out as a
// pointer to const, so images sharing it cannot alter it through that pointer. Fields a shape does
// not use keep their defaults, which is why this factory sets no shape.
std::shared_ptr<const Sprite> Sprite::Rectangle(std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  return s;
}

std::shared_ptr<const Sprite> Sprite::RoundedRectangle(float cornerRadius, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  s->shape_ = Shape::RoundedRectangle;
  s->cornerRadius_ = Mathf::Clamp(cornerRadius, 0.0f, 0.5f);
  return s;
}

std::shared_ptr<const Sprite> Sprite::Ellipse(std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  s->shape_ = Shape::Ellipse;
  return s;
}

std::shared_ptr<const Sprite> Sprite::Ring(float thickness, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  s->shape_ = Shape::Ring;
  // The lower limit leaves a thin ring even for 0; at 1 the hole closes.
  s->thickness_ = Mathf::Clamp(thickness, 0.01f, 1.0f);
  return s;
}

std::shared_ptr<const Sprite> Sprite::FromPixels(int width, int height,
                                                 std::vector<std::uint8_t> rgba, std::string name) {
  // The sign tests come first because a negative width would wrap in size_t. 2x3 pixels need 24
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Sprite '{}': {}x{} pixels need {} RGBA bytes, got {}", name, width, height,
               static_cast<long long>(width) * height * 4, rgba.size());
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  s->shape_ = Shape::Pixels;
  s->width_ = width;
  s->height_ = height;
  s->pixels_ = std::move(rgba);
  return s;
}

}  // namespace wh
