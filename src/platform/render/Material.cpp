// Named material properties.
#include "platform/render/Material.h"

namespace wh {

// The two built-in names go to their own fields and never enter the map, so code that reads the
// fields directly sees the change. A key string is built only when a property is first added.
void Material::SetColor(std::string_view property, const Color& value) {
  if (property == "_Color") {
    color = value;
  } else if (property == "_EmissionColor") {
    emissionColor = value;
  } else if (auto it = colors_.find(property); it != colors_.end()) {
    it->second = value;
  } else {
    colors_.emplace(std::string(property), value);
  }
}

// An unset property reads as black, just like one set to black; HasColor tells them apart.
Color Material::GetColor(std::string_view property) const {
  if (property == "_Color") return color;
  if (property == "_EmissionColor") return emissionColor;
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::Black() : it->second;
}

bool Material::HasColor(std::string_view property) const {
  return property == "_Color" || property == "_EmissionColor" || colors_.count(property) > 0;
}

void Material::SetFloat(std::string_view property, float value) {
  if (auto it = floats_.find(property); it != floats_.end()) {
    it->second = value;
  } else {
    floats_.emplace(std::string(property), value);
  }
}

// The fallback is returned without being stored, so asking does not add the property.
float Material::GetFloat(std::string_view property, float fallback) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

}  // namespace wh
