// A picture for images: a procedural shape (rectangle, rounded rectangle, ellipse, ring) or
// pixels generated in code. Shared between images; the window front end uploads pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh {

class Sprite {
 public:
  enum class Shape { Rectangle, RoundedRectangle, Ellipse, Ring, Pixels };

  static std::shared_ptr<const Sprite> Rectangle(std::string name = "Rectangle");
  // Corner radius as a fraction (0..0.5) of the shorter side.
  static std::shared_ptr<const Sprite> RoundedRectangle(float cornerRadius,
                                                        std::string name = "RoundedRectangle");
  static std::shared_ptr<const Sprite> Ellipse(std::string name = "Ellipse");
  // Ring thickness as a fraction (0..1) of the radius.
  static std::shared_ptr<const Sprite> Ring(float thickness, std::string name = "Ring");
  // RGBA bytes, row by row from the top; returns null (with an error) when the size is wrong.
  static std::shared_ptr<const Sprite> FromPixels(int width, int height,
                                                  std::vector<std::uint8_t> rgba, std::string name);

  const std::string& Name() const { return name_; }
  Shape GetShape() const { return shape_; }
  float CornerRadius() const { return cornerRadius_; }
  float Thickness() const { return thickness_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  std::string name_;
  Shape shape_ = Shape::Rectangle;
  float cornerRadius_ = 0.0f;
  float thickness_ = 1.0f;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace wh
