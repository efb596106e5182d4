/*
 * Packs bytes into a single zstd frame carrying its content size and a checksum, and unpacks
 * exactly one such frame. pack() appends to out and restores its old length if compression fails,
 * while unpack() replaces out and leaves it empty on failure.
 */
#include "platform/compress/Compress.h"

#include <zstd.h>
#include <zstd_errors.h>

namespace dl::compress {

bool pack(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, int level) {
    ZSTD_CCtx* c = ZSTD_createCCtx();
    if (!c) return false;
    ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1);
    ZSTD_CCtx_setParameter(c, ZSTD_c_contentSizeFlag, 1);
    const std::size_t at = out.size();
    out.resize(at + ZSTD_compressBound(in.size()));
    const std::size_t n = ZSTD_compress2(c, out.data() + at, out.size() - at, in.data(), in.size());
    ZSTD_freeCCtx(c);
    if (ZSTD_isError(n)) {
        out.resize(at);
        return false;
    }
    out.resize(at + n);
    return true;
}

Unpack unpack(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out, std::size_t limit) {
    out.clear();
    // Walks the block headers without decompressing, which tells input cut short from damage and
    // exposes extra bytes after the frame.
    const std::size_t whole = ZSTD_findFrameCompressedSize(in.data(), in.size());
    if (ZSTD_isError(whole))
        return ZSTD_getErrorCode(whole) == ZSTD_error_srcSize_wrong ? Unpack::Truncated : Unpack::Damaged;
    if (whole != in.size()) return Unpack::Damaged;
    const unsigned long long size = ZSTD_getFrameContentSize(in.data(), in.size());
    // Checked before the resize, so a size claimed by a damaged header cannot allocate beyond
    // limit.
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > limit) return Unpack::Damaged;
    out.resize(static_cast<std::size_t>(size));
    const std::size_t n = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
    if (ZSTD_isError(n) || n != size) {
        out.clear();
        return Unpack::Damaged;
    }
    return Unpack::Ok;
}

}  // namespace dl::compress
