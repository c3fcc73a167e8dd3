/*
 * Turns a camera's scene and lights plus a draw's material into GL program, uniform, texture and
 * blend state, skipping what is already set. BeginCamera() comes first and marks everything stale;
 * each draw then calls Use(), which picks a program by its variant key, and SetModel() when the
 * matrix is not an instance attribute. The skipping rests on remembered values (program, material
 * address, light mask, fog flag) and on a stamp kept in each program, so GL state changed
 * elsewhere goes unnoticed until Unbind() or the next BeginCamera().
 */
#include "platform/render/gl/GlMeshShading.h"

#include <GL/glew.h>

#include <bit>

#include "platform/render/Material.h"
#include "platform/render/gl/GlResourceCache.h"

namespace wh {

GlMeshShading::GlMeshShading(GlPrograms& programs, GlResourceCache& cache)
    : programs_(programs), cache_(cache) {}

void GlMeshShading::BeginCamera(const Scene& scene, const LightChoice& lights,
                                const Frustum& view) {
  scene_ = scene;
  lights_ = lights;
  seen_ = lights.SeenMask(view);
  // Makes the scene uniforms of each program stale at once; a program gets the new ones at its
  // first Use() under this camera, so programs the camera does not need cost nothing.
  ++stamp_;
  // With no program bound, the next Use() resends the lights too. That matters because the same
  // mask bits may now stand for other lights.
  bound_ = nullptr;
  material_ = nullptr;
}

uint32_t GlMeshShading::ReachMask(const Bounds& bounds) const {
  // The seen mask narrows only the normal branch: a reach of 0b0110 with 0b0011 seen leaves
  // 0b0010, light 1 alone.
  return allFeatures_ ? AllLights() : lights_.ReachMask(bounds) & seen_;
}

int GlMeshShading::VariantKey(const Material& m, uint32_t lightMask, bool fogged,
                              bool instanced) const {
  if (allFeatures_) return ShaderVariant::kAllFeaturesKey;
  // Only the number of lights picks the build, not which ones: 0b1011 and 0b0111 both count 3.
  // Glow is kept to materials that are not transparent, because the glow build reads the texture's
  // alpha as glow strength and writes an alpha of 1.
  return ShaderVariant::For(m.lit, m.mainTexture != nullptr, fogged ? scene_.fog.mode : 0,
                            std::popcount(lightMask))
      .With(instanced, scene_.shadowed, m.glowFromAlpha && !m.IsTransparent(),
            m.reflectivity > 0.0f)
      .Key();
}

void GlMeshShading::Use(const Material& m, uint32_t lightMask, bool fogged, bool instanced) {
  const int key = VariantKey(m, lightMask, fogged, instanced);
  GlPrograms::MeshProgram& p = skinned_ ? programs_.SkinnedMesh(key) : programs_.Mesh(key);
  const bool newProgram = bound_ != &p;
  if (newProgram) {
    glUseProgram(p.id);
    bound_ = &p;
    if (p.sceneStamp != stamp_) SendScene(p);
  }
  // Uniform values belong to a program, so a switch needs the material again even when it is the
  // same one. Materials are told apart by address, not by content.
  if (newProgram || material_ != &m) {
    SendMaterial(m);
    material_ = &m;
  }
  if (newProgram || lightMask_ != lightMask) {
    // The size comes from the build, not from the mask, since the build may have more slots than
    // there are lights, and each slot must be filled.
    SendLights(lightMask, ShaderVariant::FromKey(key).lights);
    lightMask_ = lightMask;
  }
  // Other builds have the fog mode compiled in. This must follow SendScene(), which writes the
  // scene's mode and would undo the override for an unfogged draw.
  if (allFeatures_ && (newProgram || fogged_ != fogged))
    glUniform1i(p.u.fogMode, fogged ? scene_.fog.mode : ShaderFog::kNone);
  fogged_ = fogged;
  if (allFeatures_) SetInstancedUniform(instanced);
}

void GlMeshShading::SetInstancedUniform(bool on) {
  const int value = on ? 1 : 0;
  // The last value is kept in the program, as the uniform itself is, so it stays right across
  // program switches.
  if (bound_->instanced == value) return;
  glUniform1i(bound_->u.instanced, value);
  bound_->instanced = value;
}

void GlMeshShading::SetModel(const Matrix4x4& model) {
  // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of 2 along x
  // turns into 0.5 for the normal's x.
  const Matrix4x4 normal = model.Inverse().Transpose();
  // Writes to the program bound by the last Use(), which must have come first; after a switch of
  // program the matrix has to be sent again.
  glUniformMatrix4fv(bound_->u.model, 1, GL_FALSE, model.data());
  glUniformMatrix4fv(bound_->u.normalMatrix, 1, GL_FALSE, normal.data());
}

void GlMeshShading::SendScene(GlPrograms::MeshProgram& p) {
  const GlPrograms::MeshUniforms& u = p.u;
  const Scene& s = scene_;
  p.sceneStamp = stamp_;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, s.viewProj.data());
  glUniform3f(u.camPos, s.eye.x, s.eye.y, s.eye.z);
  glUniform3f(u.ambient, s.ambient.r, s.ambient.g, s.ambient.b);
  glUniform3f(u.sunDir, s.sunDir.x, s.sunDir.y, s.sunDir.z);
  glUniform3f(u.sunColor, s.sunColor.r, s.sunColor.g, s.sunColor.b);
  glUniform1i(u.fogMode, s.fog.mode);
  glUniform3f(u.fogColor, s.fog.color.r, s.fog.color.g, s.fog.color.b);
  glUniform3f(u.fogParams, s.fog.density, s.fog.start, s.fog.end);
  glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, s.shadowToTexture.data());
  glUniform3f(u.skyZenith, s.skyZenith.r, s.skyZenith.g, s.skyZenith.b);
  glUniform3f(u.skyHorizon, s.skyHorizon.r, s.skyHorizon.g, s.skyHorizon.b);
}

void GlMeshShading::SendMaterial(const Material& m) {
  const GlPrograms::MeshUniforms& u = bound_->u;
  glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform3f(u.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
  const Color spec =
      m.HasColor("_SpecColor") ? m.GetColor("_SpecColor") : Color(0.15f, 0.15f, 0.15f, 1.0f);
  glUniform3f(u.specColor, spec.r, spec.g, spec.b);
  glUniform1i(u.lit, m.lit ? 1 : 0);
  glUniform1f(u.reflectivity, m.reflectivity);
  glUniform1f(u.glow, m.glow);
  // The sampler was set to unit 0 when the program was built, so that unit must be active before
  // the cache is asked for the texture.
  glActiveTexture(GL_TEXTURE0);
  cache_.TextureFor(m.mainTexture);
  glUniform1i(u.useTex, m.mainTexture ? 1 : 0);
  glUniform4f(u.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
              m.mainTextureOffset.y);
  switch (m.blendMode) {
    case Material::BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    // Blended surfaces are still depth tested but write no depth, so they do not hide what is
    // drawn behind them later. The mask stays off until another material is sent, and a depth
    // clear has no effect while it is off.
    case Material::BlendMode::Transparent:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case Material::BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

// The chosen lights in `lightMask`, in the camera's order, then spare slots up to the build's
// size that light nothing (no colour, no cone).
void GlMeshShading::SendLights(uint32_t lightMask, int size) {
  const GlPrograms::MeshUniforms& u = bound_->u;
  float position[LightChoice::kMaxLights * 3] = {}, direction[LightChoice::kMaxLights * 3] = {},
                                           color[LightChoice::kMaxLights * 3] = {},
                                           range[LightChoice::kMaxLights],
                                           spotCos[LightChoice::kMaxLights];
  int n = 0;
  // Packs the chosen lights together: mask 0b101 with size 4 puts lights 0 and 2 in slots 0 and 1,
  // leaving slots 2 and 3 spare.
  for (int i = 0; i < lights_.count && n < size; ++i) {
    if (!(lightMask & (1u << i))) continue;
    for (int k = 0; k < 3; ++k) {
      position[n * 3 + k] = lights_.position[i * 3 + k];
      direction[n * 3 + k] = lights_.direction[i * 3 + k];
      color[n * 3 + k] = lights_.color[i * 3 + k];
    }
    range[n] = lights_.range[i];
    spotCos[n++] = lights_.spotCos[i];
  }
  glUniform1i(u.lightCount, n);
  for (int i = n; i < size; ++i) {
    // The shader divides the distance by the range, so a spare slot needs one that is not zero.
    range[i] = 1.0f;
    spotCos[i] = LightChoice::kNoCone;
  }
  if (size == 0) return;
  glUniform3fv(u.lightPos, size, position);
  glUniform3fv(u.lightColor, size, color);
  glUniform3fv(u.lightDir, size, direction);
  glUniform1fv(u.lightRange, size, range);
  glUniform1fv(u.lightCos, size, spotCos);
}

}  // namespace wh
