/*
 * Fills the table of GL function pointers and works out what kind of context they belong to. Load
 * walks the two X-macro lists, so one entry in a list gives a function its member, its lookup and,
 * under emscripten, its linked address. The version string is read through the table itself, so
 * that step has to come after the lookups. LinkedLoader gives a loader in a browser build and null
 * natively, which Load refuses.
 */
#include "platform/render/gl/gl_api.h"

#include <cstring>

namespace sp::gl {

bool Gl::Load(GlLoader loader, std::string* error) {
    if (!loader) {
        if (error) *error = "no GL loader";
        return false;
    }
// Returns at the first missing name, so the members after it keep what they held before the call.
#define SP_GL_LOAD_REQUIRED(member, name)                                                                    \
    member = reinterpret_cast<decltype(member)>(loader(#name));                                              \
    if (!member) {                                                                                           \
        if (error) *error = "GL function " #name " is missing";                                              \
        return false;                                                                                        \
    }
#define SP_GL_LOAD_OPTIONAL(member, name) member = reinterpret_cast<decltype(member)>(loader(#name));
    SP_GL_REQUIRED(SP_GL_LOAD_REQUIRED)
    SP_GL_OPTIONAL(SP_GL_LOAD_OPTIONAL)
#undef SP_GL_LOAD_REQUIRED
#undef SP_GL_LOAD_OPTIONAL

    const char* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
    if (!version) {
        if (error) *error = "no current GL context (glGetString(GL_VERSION) returned null)";
        return false;
    }
    // "OpenGL ES 2.0 ..." natively, "WebGL 1.0 ..." in a browser.
    es = std::strncmp(version, "OpenGL ES", 9) == 0 || std::strncmp(version, "WebGL", 5) == 0;
    // Only a version 3 context promises a working blit (a loader may hand out the address anyway).
    const char* number = es ? std::strpbrk(version, "0123456789") : version;
    // Only the first digit counts: "OpenGL ES 3.2" gives '3' and passes, a desktop "2.1" gives '2'
    // and does not. WebGL is left out whatever its number.
    const bool three =
        number && number[0] >= '3' && number[0] <= '9' && std::strncmp(version, "WebGL", 5) != 0;
    BlitFramebuffer = three ? reinterpret_cast<BlitFramebufferFn>(loader("glBlitFramebuffer")) : nullptr;
    return true;
}

#if defined(__EMSCRIPTEN__)
static void* LinkedAddress(const char* name) {
#define SP_GL_LINKED(member, glname)                                                                         \
    if (std::strcmp(name, #glname) == 0) return reinterpret_cast<void*>(&::glname);
    SP_GL_REQUIRED(SP_GL_LINKED)
    SP_GL_OPTIONAL(SP_GL_LINKED)
#undef SP_GL_LINKED
    return nullptr;
}
GlLoader LinkedLoader() {
    return &LinkedAddress;
}
#else
// Natively the functions come from the context's loader; nothing is linked.
GlLoader LinkedLoader() {
    return nullptr;
}
#endif

} // namespace sp::gl
