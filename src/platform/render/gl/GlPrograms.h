// The renderer's two shader programs (lit meshes with fog, and the sky gradient) and their
// uniform locations. Needs a current GL context.
#pragma once

#include <GL/glew.h>

namespace wh {

struct GlPrograms {
  struct MeshUniforms {
    GLint model, normalMatrix, viewProj, color, emission, specColor, tex, useTex, texST, lit,
        ambient, sunDir, sunColor, lightCount, lightPos, lightColor, lightRange, lightDir, lightCos,
        camPos, fogMode, fogColor, fogParams;
  };
  struct SkyUniforms {
    GLint invViewProj, camPos, zenith, horizon, ground;
  };

  GLuint mesh = 0, sky = 0;
  // Draws the sky's full-screen triangle, which needs no vertex data.
  GLuint emptyVao = 0;
  MeshUniforms u{};
  SkyUniforms skyU{};

  void Init();
  void Release();
};

}  // namespace wh
