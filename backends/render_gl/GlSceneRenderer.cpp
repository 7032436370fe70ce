// The 3D passes: shadow map, sky, camera views, transparent blasts, particles, blur.
#include "backends/render_gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine.h"

namespace tf::gl {
namespace {

// Draws the 3D part of a frame in passes that share one list of items. Draw sorts the cameras,
// finds the sun and the atmosphere, gathers meshes and particles, then renders the shadow map, the
// cameras with a render texture and at last the screen's cameras. DrawShadowMap must come before
// any camera, since it also fills in the sun matrix with which the lit shader looks up shadows.
// Each camera draws opaque items, sky, transparent items, particles and vignette in that order,
// and each pass hands back the depth, cull and blend state the next one counts on. When a blur is
// wanted, the screen's cameras draw into an offscreen target that BlurToScreen then brings to the
// window.
constexpr int kShadowMapSize = 2048;
// The map spans twice this, 80 metres over 2048 texels, or about 4 cm a texel; a larger extent
// makes shadows coarser.
constexpr float kShadowHalfExtent = 40;  // metres around the viewer that get shadows
constexpr float kShadowAhead = 20;       // the shadowed area is centred this far in front of the camera
// How far the light's eye stands back from the centre, towards the sun. The depth range ends at
// 2.5 times this, so casters well above and receivers well below the centre both fit.
constexpr float kShadowEyeDistance = 100;
constexpr float kBlurDim = 0.55f;  // the blurred scene behind a pop-up is darkened to this

// The attribute locations are a contract with the mesh's vertex layout. The world position is
// worked out once and serves the fog, the shadow look-up and the screen position. Normals have a
// matrix of their own, as the world matrix would tilt them under uneven scaling.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColour;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uTextureScale;
uniform vec2 uTextureOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vSunPosition;
out vec3 vColour;
out vec3 vWorld;
void main() {
  vec4 world = uWorld * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColour = aColour;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTextureScale + uTextureOffset;
  vSunPosition = uSunViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Shadow: with two of four taps lit and a strength of 0.6, the sunlight is scaled by mix(0.4, 1,
// 0.5) = 0.7; points outside the map count as lit. Ambient is weighted 1.1 on tops, 0.8 on sides
// and 0.5 on undersides. Fog: with a range of 50 to 150, a point 100 away has a share of 0.5,
// squared to 0.25, so it gathers slowly at first. Full emission shows the base colour unlit and
// halves the fog.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vSunPosition;
in vec3 vColour;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColour;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uShadows;
uniform float uEmission;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;  // start, end; end <= start: no fog
out vec4 fragColour;
float Lightness() {
  if (uShadows == 0) return 1.0;
  vec3 p = vSunPosition.xyz / vSunPosition.w * 0.5 + 0.5;
  if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  // Four filtered taps (each already a 2 x 2 comparison) soften the edge at a ninth of the cost of a
  // 3 x 3 kernel, which the software rasteriser feels on every ground pixel.
  float lit = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 offset = vec2((i & 1) == 0 ? -0.75 : 0.75, (i & 2) == 0 ? -0.75 : 0.75) * texel;
    lit += texture(uShadowMap, vec3(p.xy + offset, p.z - 0.002));
  }
  return mix(1.0 - uShadowStrength, 1.0, lit / 4.0);
}
void main() {
  // Pictures are stored top row first; the meshes' v runs bottom to top.
  vec4 base = uColour * vec4(vColour, 1.0) * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float facing = max(dot(n, -uSunDirection), 0.0);
  // Light from the sky above as well as the flat ambient, so that tops read brighter than sides.
  vec3 ambient = uAmbient * (0.8 + 0.3 * n.y);
  // Faces turned from the sun are dark already: no shadow look-up for them.
  vec3 lit = base.rgb * (ambient + uSunColour * (facing > 0.0 ? facing * Lightness() : 0.0));
  vec3 colour = mix(lit, base.rgb, uEmission);
  if (uFogRange.y > uFogRange.x) {
    float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    colour = mix(colour, uFogColour, fog * fog * (1.0 - uEmission * 0.5));
  }
  fragColour = vec4(colour, base.a);
}
)";

// The position sits at location 0 as in the lit shader, so the same vertex arrays serve both
// passes.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uWorld * vec4(aPosition, 1.0); }
)";

// Empty on purpose: the depth is written without the shader's help, and the shadow framebuffer has
// no colour to write.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky behind a screen camera: a gradient from the horizon up and a soft sun disc. It is drawn
// after the opaque scene at the far plane, so that only the pixels nothing covers pay for it.
const char* kSkyVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Rebuilds the view ray of each pixel from the camera's axes and shades by its height. The power
// of 0.6 lifts the colour quickly off the horizon: at a height of 0.3 it is already about 0.49 of
// the way to the top colour. Below the horizon the ground colour is reached in full at a height of
// -0.25.
const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uHalfTan;  // tangent of half the view angle across, up
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform float uSunSize;
out vec4 fragColour;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  vec3 d = normalize(uForward + uRight * p.x * uHalfTan.x + uUp * p.y * uHalfTan.y);
  float up = d.y;
  vec3 colour = up >= 0.0 ? mix(uHorizon, uTop, pow(clamp(up, 0.0, 1.0), 0.6)) : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
  if (uSunSize > 0.0) {
    float angle = acos(clamp(dot(d, -uSunDirection), -1.0, 1.0));
    colour += uSunColour * (smoothstep(uSunSize, uSunSize * 0.7, angle) + 0.35 * exp(-angle * 6.0));
  }
  fragColour = vec4(colour, 1.0);
}
)";

// The low-health tint: clear in the middle, the colour towards the corners.
const char* kVignetteFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColour;  // rgb, and the strength in a
out vec4 fragColour;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float edge = smoothstep(0.45, 1.35, length(p * vec2(1.0, 0.8)));
  fragColour = vec4(uColour.rgb, edge * uColour.a);
}
)";

// One pass of a separable blur over a full-screen triangle, with an optional darkening.
const char* kBlurVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Nine taps along uStep. The centre weight plus twice the other four comes to 1, so the blur keeps
// the brightness and uDim alone darkens.
const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
uniform float uDim;
out vec4 fragColour;
void main() {
  const float weights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 sum = texture(uSource, vUv).rgb * weights[0];
  for (int i = 1; i < 5; ++i) {
    sum += texture(uSource, vUv + uStep * float(i)).rgb * weights[i];
    sum += texture(uSource, vUv - uStep * float(i)).rgb * weights[i];
  }
  fragColour = vec4(sum * uDim, 1.0);
}
)";

// Drops the alpha. The scale carries a light's intensity, so results may go above 1.
Vector3 Rgb(Color c, float scale = 1) { return {c.r * scale, c.g * scale, c.b * scale}; }

// Sets a uniform of the program in use, so shader.Use() must come first; the same holds for
// SetVector. GL_FALSE hands the matrix over as column-major.
void SetMatrix(GlShader& shader, const char* name, const Mat4& m) {
  glUniformMatrix4fv(shader.Uniform(name), 1, GL_FALSE, m.m.data());
}

void SetVector(GlShader& shader, const char* name, Vector3 v) { glUniform3f(shader.Uniform(name), v.x, v.y, v.z); }

bool TakesIn(const Camera& camera, int layer) { return Layers::InMask(layer, camera.cullingMask); }

}  // namespace

// The blur and the vignette share one vertex shader, which makes a triangle covering the screen
// from the vertex number alone. The rest sets up the depth texture that DrawShadowMap fills and
// DrawItems samples.
GlSceneRenderer::GlSceneRenderer(GlTextures& textures)
    : textures_(textures),
      lit_(std::make_unique<GlShader>(kLitVertex, kLitFragment, "lit")),
      depthOnly_(std::make_unique<GlShader>(kDepthVertex, kDepthFragment, "shadow")),
      blur_(std::make_unique<GlShader>(kBlurVertex, kBlurFragment, "blur")),
      sky_(std::make_unique<GlShader>(kSkyVertex, kSkyFragment, "sky")),
      vignette_(std::make_unique<GlShader>(kBlurVertex, kVignetteFragment, "vignette")) {
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // No data is passed: this reserves the storage, and each shadow pass clears it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a look-up return the result of a depth comparison, as sampler2DShadow requires: 1 where
  // the point is no farther from the sun than the stored depth. With linear filtering, the
  // neighbouring comparisons are blended.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The framebuffer has depth alone; without these two lines OpenGL 3.3 would hold it incomplete
  // for want of a colour buffer. Both settings belong to the framebuffer, so once is enough.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes, as in the full-screen passes.
  glGenVertexArrays(1, &emptyVao_);
}

// The OpenGL context must still be current here. The shaders go with their unique_ptrs; the raw
// names and the three offscreen targets are released by hand.
GlSceneRenderer::~GlSceneRenderer() {
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteVertexArrays(1, &emptyVao_);
  scene_.Release();
  blurA_.Release();
  blurB_.Release();
}

// The first active light found is the sun and later ones are ignored; with none, the defaults of
// Sun stand.
GlSceneRenderer::Sun GlSceneRenderer::FindSun(const Engine& engine) const {
  Sun sun;
  for (Light* light : engine.FindObjectsOfType<Light>()) {
    if (!light->isActiveAndEnabled()) continue;
    // Points the way the light travels, from the sun to the ground, which is why the shaders
    // negate it.
    sun.direction = light->transform().forward().normalized();
    sun.colour = Rgb(light->color, light->intensity);
    // The ambient is not scaled by the intensity, unlike the sun's colour.
    sun.ambient = Rgb(light->ambient);
    sun.shadows = light->shadows;
    // Keeps the shader's 1 - strength between 0 and 1.
    sun.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    break;
  }
  return sun;
}

// Works on a copy, so the caller's sun stays untinted and can be put under another sky. The result
// points at the atmosphere, which must outlive it.
GlSceneRenderer::Sun GlSceneRenderer::UnderSky(Sun sun, const Atmosphere& atmosphere) {
  sun.atmosphere = &atmosphere;
  Color tint = atmosphere.sunTint;
  sun.colour = {sun.colour.x * tint.r, sun.colour.y * tint.g, sun.colour.z * tint.b};
  // An alpha of 0 means that the atmosphere sets no ambient, and the light's own stays.
  if (atmosphere.ambient.a > 0) sun.ambient = Rgb(atmosphere.ambient);
  return sun;
}

// Null when there is none; the scene then keeps the plain light, and screen cameras without an
// atmosphere of their own get neither fog nor sky.
const Atmosphere* GlSceneRenderer::SceneAtmosphere(const Engine& engine) {
  for (Atmosphere* atmosphere : engine.FindObjectsOfType<Atmosphere>()) {
    // One on a camera's object is that camera's own sky (the menu's views), not the scene's.
    if (atmosphere->isActiveAndEnabled() && atmosphere->GetComponent<Camera>() == nullptr) return atmosphere;
  }
  return nullptr;
}

// Flattens the renderers into items once a frame, for the shadow pass and every camera to share.
// Items hold bare pointers to renderers and meshes, so the list must not outlive the frame. The
// mesh pointers survive later Find calls because models_ keeps each part in its own unique_ptr. A
// model named for the first time is loaded here.
std::vector<GlSceneRenderer::DrawItem> GlSceneRenderer::CollectItems(const Engine& engine) {
  std::vector<DrawItem> items;
  for (MeshRenderer* renderer : engine.FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->enabled()) continue;
    const Object& object = renderer->gameObject();
    const GpuModel* model = renderer->model.empty() ? nullptr : models_.Find(renderer->model);
    Color colour = renderer->material.color;
    if (model != nullptr) {
      // The material tints the model: a material red of 0.5 over a base red of 0.8 gives 0.4.
      colour = {colour.r * model->baseColour.r, colour.g * model->baseColour.g, colour.b * model->baseColour.b,
                colour.a * model->baseColour.a};
    }
    // A missing model falls back to the primitive shape, and the material's own texture wins over
    // the model's picture. The last field sorts by the combined alpha: below 0.999 an item is
    // blended, leaves no depth and casts no shadow.
    items.push_back(
        {renderer, model != nullptr ? &model->mesh : &models_.Primitive(renderer->mesh),
         model != nullptr && !renderer->material.mainTexture ? model->picture : renderer->material.mainTexture, colour,
         Mat4::World(object.transform()), object.layer(), colour.a < 0.999f});
  }
  return items;
}

// The entry point for a frame. On return the default framebuffer is bound, with depth test and
// culling off.
void GlSceneRenderer::Draw(const Engine& engine, int width, int height, bool blur) {
  std::vector<Camera*> cameras;
  for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
    if (camera->isActiveAndEnabled()) cameras.push_back(camera);
  }
  // Lower depths draw first, so higher ones end up on top; the stable sort keeps cameras of equal
  // depth in the order they were found.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // The shadows are centred on the first camera, by depth, that draws to the screen; failing that,
  // DrawShadowMap gets the first camera of any kind, or null.
  const Camera* viewer = nullptr;
  for (const Camera* camera : cameras) {
    if (!camera->targetTexture && viewer == nullptr) viewer = camera;
  }

  const Sun light = FindSun(engine);
  const Atmosphere* sceneAir = SceneAtmosphere(engine);
  // The untinted light is kept beside this, because a camera with its own sky starts from it again
  // below.
  Sun sun = sceneAir != nullptr ? UnderSky(light, *sceneAir) : light;
  std::vector<DrawItem> items = CollectItems(engine);
  // Once for all cameras; each DrawCamera then draws from the same gathered particles.
  particles_.Collect(engine);
  if (sun.shadows)
    DrawShadowMap(sun, viewer != nullptr ? viewer : (cameras.empty() ? nullptr : cameras.front()), items);

  // Set again each frame, since the last one ended with both off and the shadow pass turns culling
  // off.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  // The mirrored view turns outward faces clockwise on screen.
  glFrontFace(GL_CW);
  // Render textures come before the screen, so that whatever samples them later in the frame finds
  // them already redrawn.
  for (const Camera* camera : cameras) {
    if (!camera->targetTexture) continue;
    Target& target = textures_.TargetFor(camera->targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    DrawCamera(*camera, static_cast<float>(target.width) / static_cast<float>(target.height), sun, items);
  }

  if (blur) {
    // The offscreen target follows the window's size; BlurToScreen reads its colour afterwards.
    scene_.Resize(width, height, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, width, height);
  glClearColor(0.08f, 0.09f, 0.11f, 1);  // no camera on the screen: a dark backdrop for the widgets
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A height of 0 counts as 1, to keep the division finite.
  float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  for (const Camera* camera : cameras) {
    if (camera->targetTexture) continue;
    const auto* own = camera->GetComponent<Atmosphere>();
    if (own == nullptr || !own->enabled()) {
      DrawCamera(*camera, aspect, sun, items);
      continue;
    }
    // Starts from the plain light, not from sun, or the scene's tint would be applied as well as
    // the camera's own.
    Sun seen = UnderSky(light, *own);
    // DrawShadowMap stored its matrix in sun alone; without this copy the view would look up
    // shadows through an unset matrix.
    seen.viewProjection = sun.viewProjection;
    DrawCamera(*camera, aspect, seen, items);
  }
  // The blur's full-screen triangles and the widgets that follow need both off.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  if (blur) BlurToScreen(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Renders the casters' depth as the sun sees them and leaves the matrix in sun.viewProjection for
// DrawItems. It changes the framebuffer, the viewport and culling, all of which Draw sets again
// afterwards.
void GlSceneRenderer::DrawShadowMap(Sun& sun, const Camera* viewer, const std::vector<DrawItem>& items) {
  Vector3 centre;
  if (viewer != nullptr) centre = viewer->transform().position() + viewer->transform().forward() * kShadowAhead;
  // For a sun almost straight overhead the usual up would run parallel to the view, and LookAt
  // could derive no sideways axis from the two.
  Vector3 up = std::fabs(sun.direction.y) > 0.99f ? Vector3::forward() : Vector3::up();
  Mat4 view = Mat4::LookAt(centre - sun.direction * kShadowEyeDistance, centre, up);
  // An orthographic box, because sunlight is parallel: 40 metres to each side of the centre, and
  // from 1 to 250 metres from the eye, which stands 100 metres away.
  sun.viewProjection = Mat4::Orthographic(kShadowHalfExtent, kShadowHalfExtent, 1, kShadowEyeDistance * 2.5f) * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // Both sides of a face cast, so thin or open meshes throw a shadow whichever way they are
  // turned.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the sun, more so on slanted faces. Together with the 0.002
  // taken off in the lit shader, this keeps a surface from shadowing itself in stripes.
  glPolygonOffset(2, 4);
  depthOnly_->Use();
  SetMatrix(*depthOnly_, "uViewProjection", sun.viewProjection);
  for (const DrawItem& item : items) {
    // What the viewing camera leaves out (the minimap's markers) casts no shadow either.
    if (!item.renderer->castShadows || item.transparent || (viewer != nullptr && !TakesIn(*viewer, item.layer)))
      continue;
    SetMatrix(*depthOnly_, "uWorld", item.world);
    item.mesh->Draw();
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

// Draws one view into whatever framebuffer and viewport the caller has bound. It expects depth
// test, depth writes and culling on, and leaves them so for the next camera.
void GlSceneRenderer::DrawCamera(const Camera& camera, float aspect, const Sun& sun,
                                 const std::vector<DrawItem>& items) {
  if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
    Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // The colours drawn so far stay, and the fresh depth lets this camera draw over them whatever
    // their distance.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  Mat4 view = Mat4::CameraView(camera.transform());
  if (const auto* shake = camera.GetComponent<CameraShake>(); shake != nullptr && shake->enabled()) {
    // Moving the world by the negative offset in view space is the same as moving the camera by
    // the offset. The eye below stays unshaken, so sorting and fog do not jitter.
    view = Mat4::Translation({-shake->offset().x, -shake->offset().y, 0}) * view;
  }
  Mat4 viewProjection = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane) * view;
  Vector3 eye = camera.transform().position();
  // Render textures get no fog, and through the test below no sky either.
  const bool fog = !camera.targetTexture && sun.atmosphere != nullptr;
  std::vector<const DrawItem*> opaque;
  std::vector<const DrawItem*> transparent;
  // The pointers lead into the caller's list, which must not change while they are in use.
  for (const DrawItem& item : items) {
    if (!TakesIn(camera, item.layer)) continue;
    (item.transparent ? transparent : opaque).push_back(&item);
  }
  // Blasts and smoke fade over what is behind them, farthest first.
  auto distance = [&](const DrawItem* item) {
    // The fourth column of the world matrix is the object's origin, so big objects are sorted by
    // that point and not by their nearest side.
    return Vector3::Distance(eye, {item->world.at(0, 3), item->world.at(1, 3), item->world.at(2, 3)});
  };
  std::sort(transparent.begin(), transparent.end(),
            [&](const DrawItem* a, const DrawItem* b) { return distance(a) > distance(b); });
  // Solid things nearest first, so that the depth test turns away the hidden pixels of what lies
  // behind before they are shaded; the software rasteriser spends most of a frame shading.
  std::sort(opaque.begin(), opaque.end(),
            [&](const DrawItem* a, const DrawItem* b) { return distance(a) < distance(b); });
  // Solid items lay down the depth against which the sky, the blended items and the particles are
  // all tested.
  DrawItems(viewProjection, eye, fog, sun, opaque);
  // The minimap keeps its flat backdrop; the screen's views look at the sky.
  if (fog && camera.clearFlags == Camera::ClearFlags::SolidColor) DrawSky(camera, aspect, sun);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended items are still hidden by solid ones but write no depth, so one does not blot out
  // another behind it.
  glDepthMask(GL_FALSE);
  DrawItems(viewProjection, eye, fog, sun, transparent);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Sets and restores its own blending and depth writes.
  particles_.Draw(camera, viewProjection);
  if (const auto* vignette = camera.GetComponent<ScreenVignette>();
      vignette != nullptr && vignette->enabled() && vignette->strength > 0.001f && !camera.targetTexture) {
    DrawVignette(*vignette);
  }
}

// Lays the tint over the finished view, with the strength as its alpha. By the shader's curve the
// middle stays clear, the middle of the left and right edges gets about 0.66 of the strength and
// the corners about 0.98.
void GlSceneRenderer::DrawVignette(const ScreenVignette& vignette) {
  vignette_->Use();
  glUniform4f(vignette_->Uniform("uColour"), vignette.colour.r, vignette.colour.g, vignette.colour.b,
              std::clamp(vignette.strength, 0.0f, 1.0f));
  // The triangle must cover every pixel, whatever its winding and the depth beneath it.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Another camera may follow, so the scene's state is put back.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

// Needs sun.atmosphere to be set; DrawCamera calls it under its fog flag, which guarantees that.
void GlSceneRenderer::DrawSky(const Camera& camera, float aspect, const Sun& sun) {
  const Atmosphere& air = *sun.atmosphere;
  GlShader& shader = *sky_;
  shader.Use();
  const Transform& t = camera.transform();
  SetVector(shader, "uForward", t.forward());
  SetVector(shader, "uRight", t.right());
  SetVector(shader, "uUp", t.up());
  // Turns the vertical view angle from degrees into a slope. An angle of 60 gives tan(30 degrees)
  // = 0.577 upwards and, at 16:9, 1.026 across.
  float halfTan = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
  glUniform2f(shader.Uniform("uHalfTan"), halfTan * aspect, halfTan);
  SetVector(shader, "uTop", Rgb(air.skyTop));
  SetVector(shader, "uHorizon", Rgb(air.skyHorizon));
  // The sky below the horizon takes the fog's colour, so that distant ground fades into it without
  // a seam.
  SetVector(shader, "uGround", Rgb(air.fogColour));
  SetVector(shader, "uSunDirection", sun.direction);
  SetVector(shader, "uSunColour", sun.colour);
  glUniform1f(shader.Uniform("uSunSize"), air.sunSize);
  // The full-screen triangle winds the other way from the mirrored scene's faces.
  glDisable(GL_CULL_FACE);
  // The triangle lies at depth 1, the very value the buffer was cleared to. The default GL_LESS
  // would reject it everywhere; with GL_LEQUAL it passes just where nothing was drawn.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Depth writes must be on again, or the next camera's depth clear would have no effect.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

// Draws the items in the order given, so the caller's sorting holds. The caller also sets blending
// and depth writes, which lets the opaque and the transparent pass share this code. With fog set,
// sun.atmosphere must not be null.
void GlSceneRenderer::DrawItems(const Mat4& viewProjection, Vector3 eye, bool fog, const Sun& sun,
                                const std::vector<const DrawItem*>& items) {
  if (items.empty()) return;
  GlShader& shader = *lit_;
  shader.Use();
  // What is common to the view is set once, ahead of the loop; the loop sets what differs by item.
  SetMatrix(shader, "uViewProjection", viewProjection);
  SetMatrix(shader, "uSunViewProjection", sun.viewProjection);
  SetVector(shader, "uSunDirection", sun.direction);
  SetVector(shader, "uSunColour", sun.colour);
  SetVector(shader, "uAmbient", sun.ambient);
  glUniform1f(shader.Uniform("uShadowStrength"), sun.shadowStrength);
  // Texture units: 0 for the item's picture, 1 for the shadow map.
  glUniform1i(shader.Uniform("uTexture"), 0);
  glUniform1i(shader.Uniform("uShadowMap"), 1);
  SetVector(shader, "uEye", eye);
  if (fog) {
    SetVector(shader, "uFogColour", Rgb(sun.atmosphere->fogColour));
    glUniform2f(shader.Uniform("uFogRange"), sun.atmosphere->fogStart, sun.atmosphere->fogEnd);
  } else {
    // Uniforms keep their values between calls, so the fog has to be switched off explicitly: an
    // end no greater than the start means none.
    glUniform2f(shader.Uniform("uFogRange"), 0, 0);
  }
  // The shadow map stays on unit 1 for the whole list. Unit 0 is made active again so that the
  // binds in the loop replace the picture and not the map.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  for (const DrawItem* item : items) {
    const MeshRenderer& renderer = *item->renderer;
    const Material& material = renderer.material;
    SetMatrix(shader, "uWorld", item->world);
    // Worked out per item, since it depends on the item's rotation and scale.
    std::array<float, 9> normal = item->world.NormalMatrix();
    glUniformMatrix3fv(shader.Uniform("uNormalMatrix"), 1, GL_FALSE, normal.data());
    glUniform4f(shader.Uniform("uColour"), item->colour.r, item->colour.g, item->colour.b, item->colour.a);
    glUniform1f(shader.Uniform("uEmission"), std::clamp(material.emission, 0.0f, 1.0f));
    glUniform2f(shader.Uniform("uTextureScale"), material.mainTextureScale.x, material.mainTextureScale.y);
    glUniform2f(shader.Uniform("uTextureOffset"), material.mainTextureOffset.x, material.mainTextureOffset.y);
    // Both the sun and the item must want shadows; 0 makes the shader skip the look-up and treat
    // the item as lit.
    glUniform1i(shader.Uniform("uShadows"), sun.shadows && renderer.receiveShadows ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, textures_.Lookup(item->picture));
    item->mesh->Draw();
  }
  glBindVertexArray(0);
}

// Blurs across, down, across and down again, at half size to save pixels and widen the blur. The
// two half-size targets take turns, as a pass must not read the texture it writes. The caller has
// to turn depth test and culling off first.
void GlSceneRenderer::BlurToScreen(int width, int height) {
  // At least one pixel, even for a window one pixel wide.
  int w = std::max(width / 2, 1);
  int h = std::max(height / 2, 1);
  blurA_.Resize(w, h, false);
  blurB_.Resize(w, h, false);
  glViewport(0, 0, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, blurA_.framebuffer);
  // A step is one texel of the half-size target: for a width of 1280 that is 2/1280 = 1/640.
  DrawFullScreen(scene_.colour, 2.0f / static_cast<float>(width), 0, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, blurB_.framebuffer);
  DrawFullScreen(blurA_.colour, 0, 2.0f / static_cast<float>(height), 1);
  glBindFramebuffer(GL_FRAMEBUFFER, blurA_.framebuffer);
  DrawFullScreen(blurB_.colour, 2.0f / static_cast<float>(width), 0, 1);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // The last pass goes to the window at full size and is the one that darkens; dimming in each
  // pass would multiply up.
  DrawFullScreen(blurA_.colour, 0, 2.0f / static_cast<float>(height), kBlurDim);
}

// One blur pass from the texture into the bound framebuffer. The direction is a step in texture
// coordinates with one part 0, which keeps the pass to a single axis. The viewport must already
// match the target.
void GlSceneRenderer::DrawFullScreen(GLuint texture, float directionX, float directionY, float dim) {
  blur_->Use();
  glUniform1i(blur_->Uniform("uSource"), 0);
  glUniform2f(blur_->Uniform("uStep"), directionX, directionY);
  glUniform1f(blur_->Uniform("uDim"), dim);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace tf::gl
