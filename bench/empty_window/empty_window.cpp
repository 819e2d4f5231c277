// The memory baseline of bench/scene_memory.sh: an empty SDL2 window with the
// same GL context the game makes (platform/render/gl/sdl/gl_window.h), cleared
// and presented for a few seconds, then its peak resident memory printed.
// With --textured it also draws one blended, textured quad over the window
// each frame from a 2048 x 1024 page: what the GL itself holds for any
// textured drawing (the shader compiler's code, the page), a floor below the game.
// With --textured=4 the page is 4 x 4 pixels: textured drawing with next to no art.
//   sortplay_empty_window [WIDTH HEIGHT] [--textured[=4]]   (default 1280 720, the game's window)
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/sdl/gl_window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280, height = argc > 2 ? std::atoi(argv[2]) : 720;
    bool textured = false;
    int pageW = 2048, pageH = 1024;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--textured=4") == 0) pageW = pageH = 4;
        textured = textured || std::strncmp(argv[i], "--textured", 10) == 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "empty_window: %s\n", SDL_GetError());
        return 1;
    }
    sp::gl::SdlGlWindow window;
    std::string error;
    if (!sp::gl::CreateGlWindow("empty", width, height, 0, &window, &error)) {
        std::fprintf(stderr, "empty_window: %s\n", error.c_str());
        return 1;
    }
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    auto clearColor = reinterpret_cast<ClearColor>(sp::gl::SdlGlProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(sp::gl::SdlGlProcAddress("glClear"));
    using DrawArrays = void (*)(GLenum, GLint, GLsizei);
    auto drawArrays = reinterpret_cast<DrawArrays>(sp::gl::SdlGlProcAddress("glDrawArrays"));
    sp::gl::Gl gl;
    if (textured && !gl.Load(sp::gl::SdlGlProcAddress, &error)) {
        std::fprintf(stderr, "empty_window: %s\n", error.c_str());
        return 1;
    }
    if (textured) {
        // A page of soft colour with a see-through corner, drawn blended over the whole window.
        std::vector<unsigned char> page(size_t(pageW) * pageH * 4);
        for (size_t i = 0; i < page.size() / 4; ++i) {
            const size_t x = i % size_t(pageW), y = i / size_t(pageW);
            page[i * 4] = (unsigned char)(x / 8), page[i * 4 + 1] = (unsigned char)(y / 4);
            page[i * 4 + 2] = 128, page[i * 4 + 3] = x < 256 && y < 256 ? 0 : 255;
        }
        GLuint texture = 0;
        gl.GenTextures(1, &texture);
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pageW, pageH, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.data());
        const char* vs = "attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; "
                         "gl_Position = vec4(p, 0.0, 1.0); }";
        const char* fs = "precision mediump float; uniform sampler2D t; varying vec2 uv; "
                         "void main() { gl_FragColor = texture2D(t, uv); }";
        const GLuint program = gl.CreateProgram();
        for (auto [type, source] :
             {std::pair{GLenum(GL_VERTEX_SHADER), vs}, {GLenum(GL_FRAGMENT_SHADER), fs}}) {
            const GLuint shader = gl.CreateShader(type);
            gl.ShaderSource(shader, 1, &source, nullptr);
            gl.CompileShader(shader);
            gl.AttachShader(program, shader);
        }
        gl.BindAttribLocation(program, 0, "p");
        gl.LinkProgram(program);
        gl.UseProgram(program);
        static const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        GLuint buffer = 0;
        gl.GenBuffers(1, &buffer);
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl.EnableVertexAttribArray(0);
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    for (int frame = 0; frame < 180; ++frame) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
        }
        clearColor(0.45f, 0.77f, 0.28f, 1);
        clear(0x00004000); // GL_COLOR_BUFFER_BIT
        if (textured) drawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window.window);
    }
    long peak = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            std::sscanf(line, "VmHWM: %ld", &peak);
        std::fclose(f);
    }
    std::printf("%s window %dx%d (%s): peak %ld KB\n", textured ? "textured" : "empty", width, height,
                window.version.c_str(), peak);
    sp::gl::DestroyGlWindow(window);
    SDL_Quit();
    return 0;
}
