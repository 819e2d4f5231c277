// The OpenGL ES 2.0 / WebGL 1 entry points the renderer uses, as a table of
// function pointers filled through a loader (SDL_GL_GetProcAddress natively),
// so nothing links against a GL library. The same table runs on a desktop
// GL 2.1 context, whose functions are a superset of what is used here.
//
// Limits: only the functions below are loaded; framebuffer objects are
// optional (a desktop 2.1 context without them still draws to the window),
// and so is glReleaseShaderCompiler (ES 2; a desktop 2.1 context may lack it).
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace sp::gl {

/// Returns the address of a GL function by name, or null.
using GlLoader = void* (*)(const char* name);

// Required entry points: X(member, gl name).
#define SP_GL_REQUIRED(X)                                                                                    \
    X(ActiveTexture, glActiveTexture)                                                                        \
    X(AttachShader, glAttachShader)                                                                          \
    X(BindAttribLocation, glBindAttribLocation)                                                              \
    X(BindBuffer, glBindBuffer)                                                                              \
    X(BindTexture, glBindTexture)                                                                            \
    X(BlendFuncSeparate, glBlendFuncSeparate)                                                                \
    X(BufferData, glBufferData)                                                                              \
    X(BufferSubData, glBufferSubData)                                                                        \
    X(Clear, glClear)                                                                                        \
    X(ClearColor, glClearColor)                                                                              \
    X(CompileShader, glCompileShader)                                                                        \
    X(CreateProgram, glCreateProgram)                                                                        \
    X(CreateShader, glCreateShader)                                                                          \
    X(DeleteBuffers, glDeleteBuffers)                                                                        \
    X(DeleteProgram, glDeleteProgram)                                                                        \
    X(DeleteShader, glDeleteShader)                                                                          \
    X(DeleteTextures, glDeleteTextures)                                                                      \
    X(Disable, glDisable)                                                                                    \
    X(DisableVertexAttribArray, glDisableVertexAttribArray)                                                  \
    X(DrawElements, glDrawElements)                                                                          \
    X(Enable, glEnable)                                                                                      \
    X(EnableVertexAttribArray, glEnableVertexAttribArray)                                                    \
    X(Finish, glFinish)                                                                                      \
    X(GenBuffers, glGenBuffers)                                                                              \
    X(GenerateMipmap, glGenerateMipmap)                                                                      \
    X(GenTextures, glGenTextures)                                                                            \
    X(GetError, glGetError)                                                                                  \
    X(GetIntegerv, glGetIntegerv)                                                                            \
    X(GetProgramInfoLog, glGetProgramInfoLog)                                                                \
    X(GetProgramiv, glGetProgramiv)                                                                          \
    X(GetShaderInfoLog, glGetShaderInfoLog)                                                                  \
    X(GetShaderiv, glGetShaderiv)                                                                            \
    X(GetString, glGetString)                                                                                \
    X(GetUniformLocation, glGetUniformLocation)                                                              \
    X(LinkProgram, glLinkProgram)                                                                            \
    X(PixelStorei, glPixelStorei)                                                                            \
    X(ReadPixels, glReadPixels)                                                                              \
    X(Scissor, glScissor)                                                                                    \
    X(ShaderSource, glShaderSource)                                                                          \
    X(TexImage2D, glTexImage2D)                                                                              \
    X(TexParameteri, glTexParameteri)                                                                        \
    X(TexSubImage2D, glTexSubImage2D)                                                                        \
    X(Uniform1i, glUniform1i)                                                                                \
    X(Uniform4f, glUniform4f)                                                                                \
    X(UseProgram, glUseProgram)                                                                              \
    X(VertexAttribPointer, glVertexAttribPointer)                                                            \
    X(Viewport, glViewport)

// Optional entry points (offscreen targets).
#define SP_GL_OPTIONAL(X)                                                                                    \
    X(BindFramebuffer, glBindFramebuffer)                                                                    \
    X(CheckFramebufferStatus, glCheckFramebufferStatus)                                                      \
    X(DeleteFramebuffers, glDeleteFramebuffers)                                                              \
    X(FramebufferTexture2D, glFramebufferTexture2D)                                                          \
    X(GenFramebuffers, glGenFramebuffers)                                                                    \
    X(ReleaseShaderCompiler, glReleaseShaderCompiler)

struct Gl {
#define SP_GL_MEMBER(member, name) decltype(&::name) member = nullptr;
    SP_GL_REQUIRED(SP_GL_MEMBER)
    SP_GL_OPTIONAL(SP_GL_MEMBER)
#undef SP_GL_MEMBER

    /// glBlitFramebuffer of an OpenGL ES 3 / GL 3 context (not part of ES 2 or
    /// WebGL 1): null where the context has none.
    using BlitFramebufferFn = void(GL_APIENTRYP)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint,
                                                 GLbitfield, GLenum);
    BlitFramebufferFn BlitFramebuffer = nullptr;
    /// True on an OpenGL ES / WebGL context, false on desktop GL.
    bool es = true;
    bool hasFramebuffers() const {
        return GenFramebuffers && BindFramebuffer && FramebufferTexture2D;
    }

    /// Fills the table from `loader`; the context must be current. False with
    /// the first missing function's name in `error`.
    bool Load(GlLoader loader, std::string* error);
};

/// A loader over the functions the program is linked with (emscripten's WebGL).
GlLoader LinkedLoader();

} // namespace sp::gl
