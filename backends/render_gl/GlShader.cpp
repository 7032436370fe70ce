// Shader compilation; a failure is logged with the driver's message and leaves the program empty.
#include "backends/render_gl/GlShader.h"

#include <vector>

#include "platform/engine.h"

namespace tf::gl {
namespace {

// Returns the shader's id, or 0 after logging the driver's message. The failed shader object is
// deleted here, so a caller only owns ids other than 0.
GLuint Compile(GLenum kind, const char* source, const std::string& name) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one byte, so that data() points at a terminated empty string even when the driver
  // reports no log.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  Log::Error("shader " + name + " does not compile: " + text.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// Both stages are compiled before either is checked, so one run logs the errors of both. The
// program id stays set only if the link succeeds too, and that is what ok() tests.
GlShader::GlShader(const char* vertexSource, const char* fragmentSource, const std::string& name) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
  if (vertex != 0 && fragment != 0) {
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      char text[1024] = {};
      glGetProgramInfoLog(program_, sizeof text, nullptr, text);
      Log::Error("shader " + name + " does not link: " + text);
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // The linked program keeps its own code, so the stage objects can go whether or not the link
  // worked.
  if (vertex != 0) glDeleteShader(vertex);
  if (fragment != 0) glDeleteShader(fragment);
}

GlShader::~GlShader() {
  if (program_ != 0) glDeleteProgram(program_);
}

// Misses are cached as well: an unknown name, or a program that failed to build, stores -1, a
// location that glUniform calls silently ignore.
GLint GlShader::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  GLint location = program_ != 0 ? glGetUniformLocation(program_, name) : -1;
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace tf::gl
