// The cabinet is written to a temporary file beside its final name and
// renamed at the end, so a failed run leaves nothing behind and never a
// half-written cabinet under the final name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class OutputFile {
public:
    // Creates the temporary file; throws std::runtime_error when it cannot.
    explicit OutputFile(const std::string& target);
    // Removes the temporary file unless Commit ran.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Each throws std::runtime_error on a write failure.
    void Write(const void* data, std::size_t size);
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    std::uint64_t Size() const { return size_; }
    // Flushes, closes and renames the file to the target.
    void Commit();

private:
    void Fail(const char* what) const;

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};
