// The renderer's shader programs: the mesh shader in its builds (ShaderVariant), each compiled
// the first time a draw needs it and kept, the sky gradient and the sun's depth-only pass. Needs a
// current GL context.
#pragma once

#include <GL/glew.h>

#include <array>

#include "platform/render/ShaderVariant.h"

namespace wh {

class GlPrograms {
 public:
  struct MeshUniforms {
    GLint model, normalMatrix, viewProj, color, emission, specColor, tex, useTex, texST, lit,
        ambient, sunDir, sunColor, lightCount, lightPos, lightColor, lightRange, lightDir, lightCos,
        camPos, fogMode, fogColor, fogParams, instanced, shadowMatrix, shadowMap, skyZenith,
        skyHorizon, reflectivity, glow;
  };
  // The texture unit the sun's depth map is bound to.
  static constexpr int kShadowUnit = 1;
  struct MeshProgram {
    GLuint id = 0;
    MeshUniforms u{};
    // The camera whose scene values the program holds (GlMeshShading's count).
    uint32_t sceneStamp = 0;
    // What its uInstanced holds (0 after linking).
    int instanced = 0;
  };
  struct SkyUniforms {
    GLint invViewProj, camPos, zenith, horizon, ground, sunDir, sunColor, haze;
  };
  // Draws depth only, for the sun's shadow map.
  struct DepthProgram {
    GLuint id = 0;
    GLint model = -1, viewProj = -1;
  };

  void Init();
  void Release();

  // The program of a ShaderVariant key, compiled on first use.
  MeshProgram& Mesh(int key);
  // The same build with the skinned figures' vertex shader (GlSkinnedDraw).
  MeshProgram& SkinnedMesh(int key);
  GLuint Sky() const { return sky_; }
  const DepthProgram& Depth(bool instanced) const { return depth_[instanced ? 1 : 0]; }
  const SkyUniforms& SkyU() const { return skyU_; }
  // Draws the sky's full-screen triangle, which needs no vertex data.
  GLuint EmptyVao() const { return emptyVao_; }
  int CompiledCount() const;

 private:
  MeshProgram& Build(MeshProgram& p, int key, const char* vertex);
  std::array<MeshProgram, ShaderVariant::kCount> mesh_{}, skinned_{};
  GLuint sky_ = 0;
  std::array<DepthProgram, 2> depth_{};
  GLuint emptyVao_ = 0;
  SkyUniforms skyU_{};
};

}  // namespace wh
