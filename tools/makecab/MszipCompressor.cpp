/*
 * Compresses each frame as "CK" followed by a complete raw deflate stream, primed with the
 * previous frame as its dictionary. One z_stream is set up in the constructor and reset before
 * every frame. out_ is sized once for the largest frame, so each frame is compressed with a single
 * Z_FINISH call.
 */
#include "MszipCompressor.h"

#include <stdexcept>

MszipCompressor::MszipCompressor(FrameSink& sink) : FramedCompressor(sink)
{
    // Raw deflate (negative window bits) with the full 32 KB window.
    if (deflateInit2(&stream_, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start zlib");
    // Two bytes for "CK" plus deflate's bound for a full frame.
    out_.resize(2 + deflateBound(&stream_, kFrameSize));
}

MszipCompressor::~MszipCompressor()
{
    deflateEnd(&stream_);
}

void MszipCompressor::CompressFrame(const std::uint8_t* data, std::uint32_t size)
{
    // The first frame has no previous frame, so it gets no dictionary.
    if (deflateReset(&stream_) != Z_OK ||
        (!previous_.empty() &&
         deflateSetDictionary(&stream_, previous_.data(), static_cast<uInt>(previous_.size())) != Z_OK))
        throw std::runtime_error("zlib refused the frame's dictionary");
    out_[0] = 'C';
    out_[1] = 'K';
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = size;
    stream_.next_out = out_.data() + 2;
    stream_.avail_out = static_cast<uInt>(out_.size() - 2);
    // Anything other than Z_STREAM_END means the stream did not finish in out_.
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("zlib could not compress a frame");
    // Bytes written are the capacity minus avail_out, the two "CK" bytes included.
    sink_.Frame(out_.data(), out_.size() - stream_.avail_out, size);
    // Kept as the next frame's dictionary: this frame's uncompressed bytes, up to the full 32 KB
    // window.
    previous_.assign(data, data + size);
}
