/*
 * Reads a whole file into a string after checking its path, its real location, its type and its
 * size, in that order. The written path is judged first, without touching the disk; then the
 * resolved path is compared with the resolved folder, and the opened descriptor is examined before
 * a byte is read. The kind of file sets the size cap and the wording of the messages. Faults come
 * back as values, with the output left empty.
 */
#include "platform/core/data_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sp {

namespace {

struct KindInfo {
    size_t maxBytes;
    const char* noun; ///< "cannot open <noun>"
    const char* name; ///< "the most <name> may hold"
};

KindInfo Info(FileKind kind) {
    constexpr size_t MB = size_t(1) << 20;
    switch (kind) {
    case FileKind::Scene:
        return {8 * MB, "the file", "a scene, template or animation file"};
    case FileKind::Catalog:
        return {2 * MB, "the file", "a catalog"};
    case FileKind::Page:
        return {32 * MB, "the atlas page", "an atlas page"};
    case FileKind::Sound:
        return {8 * MB, "the sound file", "a sound file"};
    }
    // Reached only by a value outside the enum; the cap of 0 then refuses every file that holds
    // anything.
    return {0, "the file", "a file"};
}

/// The real path of `path` (symlinks resolved); empty if it does not exist.
std::string RealPath(const std::string& path) {
    // Given a null buffer, realpath allocates the result itself, so it must be released with free.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return "";
    std::string out = real;
    std::free(real);
    return out;
}

struct Fd {
    int fd;
    // Closes the descriptor on every way out of ReadFileIn; a failed open leaves -1, which is
    // skipped.
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

} // namespace

size_t MaxFileBytes(FileKind kind) {
    return Info(kind).maxBytes;
}

std::string PathFault(const std::string& rel, const std::string& folderName) {
    if (rel.empty() || rel[0] == '/' || rel.find('\\') != std::string::npos ||
        rel.find(':') != std::string::npos)
        return "path '" + rel + "' must be relative to " + folderName + "/";
    // The bound includes rel.size() so that a trailing slash is seen: "a/" yields the parts "a"
    // and "", and the empty one is refused.
    for (size_t at = 0; at <= rel.size();) {
        size_t end = rel.find('/', at);
        if (end == std::string::npos) end = rel.size();
        const std::string part = rel.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            return "path '" + rel + "' may not leave " + folderName + "/";
        at = end + 1;
    }
    return "";
}

FileFault ReadFileIn(const std::string& folder, const std::string& rel, FileKind kind, std::string& out) {
    const KindInfo info = Info(kind);
    out.clear();
    if (std::string fault = PathFault(rel, folder); !fault.empty()) return {false, fault};
    const std::string root = RealPath(folder.empty() ? "." : folder);
    const std::string real = RealPath((folder.empty() ? "" : folder + "/") + rel);
    if (root.empty() || real.empty()) return {true, std::string("cannot open ") + info.noun};
    // A matching prefix is not enough: with root "/data/a", the path "/data/ab/x" also begins with
    // it, so the next character must be a slash. The root "/" already ends in one and needs no
    // such test.
    if (real.compare(0, root.size(), root) != 0 ||
        (real.size() > root.size() && real[root.size()] != '/' && root != "/"))
        return {false, "its real path " + real + " lies outside " + root + "/"};
    // Not blocking: a FIFO opens at once and is refused below, never waited on.
    Fd in{open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    // The type and size are asked of the open descriptor, not the path, so they belong to the very
    // file that is read.
    if (in.fd < 0 || fstat(in.fd, &st) != 0) return {true, std::string("cannot open ") + info.noun};
    if (!S_ISREG(st.st_mode)) return {false, std::string(info.noun) + " is not a regular file"};
    const auto tooLarge = [&] {
        return FileFault{false, std::string(info.noun) + " is larger than " +
                                    std::to_string(info.maxBytes >> 20) + " MB, the most " + info.name +
                                    " may hold"};
    };
    if (uint64_t(st.st_size) > info.maxBytes) return tooLarge();
    out.resize(size_t(st.st_size));
    size_t have = 0;
    const auto readSome = [&](char* into, size_t room) {
        for (;;) {
            const ssize_t n = read(in.fd, into, room);
            // A read interrupted by a signal before it delivered anything is simply tried again.
            if (n >= 0 || errno != EINTR) return n;
        }
    };
    while (have < out.size()) {
        const ssize_t n = readSome(out.data() + have, out.size() - have);
        if (n < 0) return out.clear(), FileFault{false, std::string("cannot read ") + info.noun};
        // One read may deliver less than asked, hence the loop. An early end means the file
        // shrank, and the resize below cuts off the unfilled rest.
        if (n == 0) break;
        have += size_t(n);
    }
    out.resize(have);
    // Whatever lies beyond the size the file gave (one that grows, or says 0), never past the cap.
    for (char more[16384];;) {
        const ssize_t n = readSome(more, sizeof more);
        if (n <= 0) break;
        // Checked before appending, so the string never grows past the cap.
        if (out.size() + size_t(n) > info.maxBytes) return out.clear(), tooLarge();
        out.append(more, size_t(n));
    }
    return {};
}

FileFault ReadFileAt(const std::string& path, FileKind kind, std::string& out) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ReadFileIn("", path, kind, out);
    // "a/b.png" becomes folder "a" and file "b.png", and "/b.png" keeps "/" as its folder. A bare
    // name uses the current directory.
    return ReadFileIn(slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1), kind, out);
}

std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Compared as unsigned, so bytes from 0x80 up, such as those of UTF-8 letters, pass
        // through unchanged even where char is signed.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            out += c;
            continue;
        }
        switch (c) {
        case '\0':
            out += "\\0";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            // Four characters and the closing NUL: byte 0x7f becomes "\x7f".
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
        }
    }
    return out;
}

} // namespace sp
