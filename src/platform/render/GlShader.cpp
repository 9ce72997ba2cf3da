/*
 * Builds a GL program from vertex and fragment source and owns it until destruction or the next
 * successful Build. Each stage goes through Compile, which passes the driver's log back through
 * InfoLog; Build puts the program's name and the failing stage in front of it. A failed Build
 * leaves the earlier program in place.
 */
#include <vector>

#include "platform/render/GlShaderImpl.h"

namespace ib {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the text is terminated even when the driver has no log.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(s, false);
        glDeleteShader(s);
        // GL never names a shader 0, so Build can test for it.
        return 0;
    }
    return s;
}

}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const shaders::ProgramSource& source, bool es, std::string& error) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, shaders::Compose(source.vertex, es, source.defines), why);
    if (!vs) {
        error = std::string(source.name) + " vertex shader: " + why;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, shaders::Compose(source.fragment, es, source.defines), why);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(source.name) + " fragment shader: " + why;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go away with the program, whether or
    // not it linked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(source.name) + " program: " + InfoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    // Uniform locations looked up in the replaced program must be queried again.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    return true;
}

}  // namespace ib
