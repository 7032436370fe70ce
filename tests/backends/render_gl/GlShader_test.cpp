// Shaders are built when first drawn with, so the first frame pays only for its own; one that does
// not build is named once, not on every frame that uses it.
#include "backends/render_gl/GlShader.h"

#include <gtest/gtest.h>

#include <string>

#include "WindowFixture.h"

namespace tf::testing {
namespace {

// The uniform scale takes part in gl_Position on purpose: a linker may drop a uniform that the
// program does not use, and the lookup of "scale" would then give -1 even for a good build.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform float scale;
void main() { gl_Position = vec4(position * scale, 1.0); }
)";
const char* kFragment = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(1.0); }
)";

// Counts log lines, not hits, so a line that holds the fragment twice counts once. Log::Contains
// can't tell one message from one per frame, which is what the broken shader's test has to know.
size_t LinesContaining(const std::string& fragment) {
  size_t count = 0;
  for (const LogLine& line : Log::Lines()) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
  return count;
}

using GlShaderTest = WindowFixture;

TEST_F(GlShaderTest, AProgramIsBuiltOnFirstUseAndFindsItsUniforms) {
  gl::GlShader shader(kVertex, kFragment, "probe");
  EXPECT_TRUE(shader.ok());
  shader.Use();
  EXPECT_GE(shader.Uniform("scale"), 0);
  // OpenGL gives -1 for a name that is no active uniform, and setting a value at location -1 is
  // silently ignored.
  EXPECT_EQ(shader.Uniform("absent"), -1);
  EXPECT_FALSE(Log::Contains("shader probe"));
}

TEST_F(GlShaderTest, AProgramThatDoesNotBuildIsNamedOnceWhenFirstUsedAndDrawsNothing) {
  Log::Clear();
  gl::GlShader broken(kVertex, "#version 330 core\nthis is not a shader", "probe");
  // Must stay ahead of the first Use(): it shows that the constructor alone compiled nothing.
  EXPECT_FALSE(Log::Contains("shader probe")) << "built before anything drew with it";
  for (int frame = 0; frame < 3; ++frame) {
    broken.Use();
    EXPECT_EQ(broken.Uniform("scale"), -1);
    EXPECT_FALSE(broken.ok());
  }
  // The loop made three rounds of Use(), Uniform() and ok() on the broken program, and together
  // they may leave just one line.
  EXPECT_EQ(LinesContaining("shader probe does not compile"), 1u);
}

TEST_F(GlShaderTest, EveryShaderOfTheSceneBuildsAfterTheFirstFrame) {
  Log::Clear();
  engine().Step();
  EXPECT_TRUE(window().renderer().ok());
  EXPECT_FALSE(Log::Contains("does not compile"));
  EXPECT_FALSE(Log::Contains("does not link"));
  EXPECT_FALSE(Log::Contains("did not build"));
}

}  // namespace
}  // namespace tf::testing
