// How a surface is drawn: colour with alpha, emissive colour, a main texture, lit or unlit,
// opaque, see-through (glass) or additive (glows), plus named colours and floats that shaders
// or game code look up ("_SpecColor").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

namespace wh {

class Texture2D;

class Material {
 public:
  enum class BlendMode { Opaque, Transparent, Additive };

  Material() = default;
  explicit Material(Color color_, std::string name_ = "Material")
      : name(std::move(name_)), color(color_) {}

  std::string name = "Material";
  // Base colour; its alpha makes a Transparent material see-through.
  Color color = Color::White();
  // Added after lighting, so an emissive surface shows its colour in the dark.
  Color emissionColor = Color::Black();
  std::shared_ptr<Texture2D> mainTexture;
  Vector2 mainTextureScale{1.0f, 1.0f};
  Vector2 mainTextureOffset{0.0f, 0.0f};
  BlendMode blendMode = BlendMode::Opaque;
  // Unlit materials ignore lights and fog's darkening: sky domes, glows, interface quads.
  bool lit = true;
  // Draw order within a pass: lower first.
  int renderQueue = 0;
  // Both faces drawn even on closed meshes (leaves, cards seen from behind). Open meshes are
  // always drawn both sides; the back faces of closed ones are skipped unless this is set.
  bool doubleSided = false;
  // Opaque only: where the main texture's alpha is below 1 the texel glows by (1 - alpha) times
  // `glow`, whatever the light (lit windows at night).
  bool glowFromAlpha = false;
  float glow = 1.0f;
  // Lit only: how much of the sky's gradient and the sun the surface mirrors when seen straight
  // on (glass, wet roads, water); it mirrors more at grazing angles. 0 mirrors nothing.
  float reflectivity = 0.0f;

  // Named colours. "_Color" and "_EmissionColor" are the two fields above; any other name is
  // kept by name ("_SpecColor" tints the highlight of lit materials).
  void SetColor(std::string_view property, const Color& value);
  // Black for a name never set (and HasColor then says false).
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0.0f) const;

  bool IsTransparent() const { return blendMode != BlendMode::Opaque; }
  std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace wh
