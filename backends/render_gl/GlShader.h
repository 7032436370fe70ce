#pragma once
// A GLSL program with cached uniform locations. It is compiled and linked on first use, so that a
// shader nothing draws with yet costs the first frame nothing.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace tf::gl {

class GlShader {
 public:
  GlShader(std::string vertexSource, std::string fragmentSource, std::string name);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Builds the program if it was not yet; false (with the driver's message logged) when it did not build.
  bool ok() const {
    Build();
    return program_ != 0;
  }
  void Use() const {
    Build();
    glUseProgram(program_);
  }
  GLint Uniform(const char* name);

 private:
  void Build() const {
    if (!built_) BuildNow();
  }
  void BuildNow() const;

  std::string vertexSource_;
  std::string fragmentSource_;
  std::string name_;
  mutable GLuint program_ = 0;
  mutable bool built_ = false;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace tf::gl
