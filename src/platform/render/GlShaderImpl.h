#pragma once
// One linked GL program built from a ShaderSources program for the current context.

#include <epoxy/gl.h>

#include <string>

#include "platform/math/Math.h"
#include "platform/render/ShaderSourcesImpl.h"

namespace ib {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Compiles and links `source` (GLSL for ES 3.0 when `es`); false with `error` holding the
    /// driver's log when it does not compile or link.
    bool Build(const shaders::ProgramSource& source, bool es, std::string& error);
    GLuint id() const { return program_; }
    /// A uniform's location (-1 when the program has none of that name; setting -1 is ignored by GL).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

    void Use() const { glUseProgram(program_); }
    static void Set(GLint at, const Mat4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }
    static void Set(GLint at, const Vec4& v) { glUniform4f(at, v.x, v.y, v.z, v.w); }
    static void Set(GLint at, const Vec3& v) { glUniform3f(at, v.x, v.y, v.z); }
    static void Set(GLint at, const Vec2& v) { glUniform2f(at, v.x, v.y); }
    static void Set(GLint at, float v) { glUniform1f(at, v); }
    static void Set(GLint at, int v) { glUniform1i(at, v); }

private:
    GLuint program_ = 0;
};

}  // namespace ib
