#pragma once
// Pictures from PNG files: read as pixels, and kept as GL textures for what draws over the frame
// (the UI's pictures).
#include <map>
#include <string>

#include "platform/render/Window.h"

namespace dl {

// Reads a PNG file as RGBA pixels, row 0 at the top. False, with "<path>: <reason>" in `error`,
// when it cannot be read or is larger than 8192 pixels either way.
bool readPng(const std::string& path, PixelImage& image, std::string& error);

// Each file read once, on first use, and kept as a texture while the GL context lives. Use and
// destroy it with that context current.
class PictureTextures {
public:
    struct Picture {
        unsigned texture = 0;  // 0: the file could not be read
        int width = 0, height = 0;
    };
    PictureTextures() = default;
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    ~PictureTextures();

    // A file that cannot be read is said once in the log and not tried again.
    const Picture& get(const std::string& path);

private:
    std::map<std::string, Picture> pictures_;
};

}  // namespace dl
