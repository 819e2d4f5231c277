// The one way the game opens a file: scenes, templates, animation files,
// catalogs, atlas pages and sounds are all read here.
//
// A file is read only from inside the folder it belongs to (no "..", no
// absolute path, and its real path, symlinks resolved, inside the folder's),
// only when it is a regular file (never a FIFO, a device or a folder), and
// only up to the most its kind may hold: a hostile file costs a few
// milliseconds and one clear error, never an unbounded read.
#pragma once

#include <cstddef>
#include <string>

namespace sp {

enum class FileKind {
    Scene,   ///< a scene, template or animation file: 8 MB
    Catalog, ///< scenes/index.json, assets/sprites.json, assets/sounds.json, an atlas's atlas.json: 2 MB
    Page,    ///< an atlas page (PNG or JPEG): 32 MB
    Sound,   ///< an OGG Vorbis or WAV sound: 8 MB
};

/// The most bytes a file of `kind` may hold.
size_t MaxFileBytes(FileKind kind);

/// Why `rel` does not name a file inside `folderName`/ ("" when it does): it
/// must be relative, without "." or ".." or empty parts, '\\' or ':'.
std::string PathFault(const std::string& rel, const std::string& folderName);

struct FileFault {
    bool missing = false; ///< no such file (the others: refused)
    std::string what;     ///< what is wrong, without the file's name ("cannot open the sound file")
    explicit operator bool() const { return !what.empty(); }
};

/// Reads the whole of `folder`/`rel` into `out`, held to the rules above.
FileFault ReadFileIn(const std::string& folder, const std::string& rel, FileKind kind, std::string& out);
/// The same for a path given whole: the file is held to its own folder.
FileFault ReadFileAt(const std::string& path, FileKind kind, std::string& out);

/// `text` with control characters shown escaped ("\0", "\n", "\x1b"), so a
/// message carrying an authored name is never cut at a NUL and stays one line.
std::string Printable(const std::string& text);

} // namespace sp
