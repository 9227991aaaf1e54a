// MSZIP: each frame is "CK" and a complete raw deflate stream (zlib, level
// 9) whose dictionary is the frame before it, as the decompressors keep
// their 32 KB history from one CFDATA to the next.
#pragma once
#include <zlib.h>

#include <vector>

#include "FolderCompressor.h"

class MszipCompressor : public FramedCompressor {
public:
    explicit MszipCompressor(FrameSink& sink);
    ~MszipCompressor() override;
    MszipCompressor(const MszipCompressor&) = delete;
    MszipCompressor& operator=(const MszipCompressor&) = delete;

private:
    void CompressFrame(const std::uint8_t* data, std::uint32_t size) override;

    z_stream stream_{};
    std::vector<std::uint8_t> previous_;  // the last frame, the next one's dictionary
    std::vector<std::uint8_t> out_;
};
