/*
 * Decodes PNG files with libpng's simplified API and turns them into mipmapped GL textures, cached
 * by path. A lookup tries the map first; on a miss the file is decoded into a temporary
 * PixelImage, uploaded, and the pixels dropped, so only the texture name and size stay. The
 * destructor deletes the textures.
 */
#include "platform/render/Picture.h"

#include <epoxy/gl.h>
#include <png.h>

#include <cstring>

#include "platform/engine/Log.h"

namespace dl {

namespace {
constexpr png_uint_32 kMaxSide = 8192;
}

bool readPng(const std::string& path, PixelImage& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = path + ": " + png.message;
        return false;
    }
    // Only the header has been read so far, so an outsized picture is turned away before its
    // pixels are allocated. The largest allowed, 8192 x 8192 at 4 bytes, takes 256 MiB.
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        error = path + ": " + std::to_string(png.width) + " x " + std::to_string(png.height) +
                " pixels, more than a picture may have";
        png_image_free(&png);
        return false;
    }
    // Has to precede PNG_IMAGE_SIZE, which computes from it. libpng converts whatever the file
    // holds to 8-bit RGBA.
    png.format = PNG_FORMAT_RGBA;
    PixelImage out;
    out.width = int(png.width);
    out.height = int(png.height);
    out.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    image = std::move(out);
    return true;
}

PictureTextures::~PictureTextures() {
    for (auto& [path, p] : pictures_)
        if (p.texture) glDeleteTextures(1, &p.texture);
}

const PictureTextures::Picture& PictureTextures::get(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    // The entry goes in before the read, so a failed file is found next time with texture 0.
    // References into a std::map stay valid as other pictures are added.
    Picture& p = pictures_[path];
    PixelImage image;
    std::string error;
    if (!readPng(path, image, error)) {
        log::warning("picture " + error);
        return p;
    }
    // A first use can fall in the middle of other drawing, so the binding and alignment found here
    // are put back after the upload.
    GLint bound = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // Cards show a large picture small: mipmaps keep it from shimmering.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    p.width = image.width;
    p.height = image.height;
    return p;
}

}  // namespace dl
