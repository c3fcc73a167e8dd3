// A drawn part of a bus: a child node carrying one mesh in one material.
#pragma once

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace wh {

GameObject* BusPart(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material,
                    const Vector3& localPosition = Vector3::Zero());
// An empty node the game finds by name (a seat, a view, a path node).
Transform* BusNode(const std::string& name, Transform* parent, const Vector3& localPosition,
                   const Vector3& localEuler = Vector3::Zero());

}  // namespace wh
