#pragma once
// A compiled and linked GLSL program with cached uniform locations.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace tf::gl {

class GlShader {
 public:
  GlShader(const char* vertexSource, const char* fragmentSource, const std::string& name);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  bool ok() const { return program_ != 0; }
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name);

 private:
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace tf::gl
