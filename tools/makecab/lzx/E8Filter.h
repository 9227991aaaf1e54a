// The x86 CALL translation: before compression, the 32-bit displacement
// after each E8 byte becomes an absolute position, so calls to one target
// look alike. The decoders undo it after each frame when the stream's header
// bit is set.
#pragma once
#include <cstdint>

// Translates one frame in place. frameOffset is the frame's position in the
// folder. Frames from 1 GB on (the 32,769th and later) and frames of 10
// bytes or fewer stay as they are; the last 10 bytes of a frame are never
// looked at; the 4 bytes after every E8 are skipped, translated or not.
void TranslateE8Frame(std::uint8_t* frame, std::uint32_t size, std::uint32_t frameOffset,
                      std::int32_t translationSize);
