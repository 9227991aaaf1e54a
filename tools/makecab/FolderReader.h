// The folder's data: the planned files read one after the other as one
// stream, each checked to hold the size it was planned with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "InputPlan.h"

class FolderReader {
public:
    explicit FolderReader(const std::vector<PlannedFile>& files) : files_(files) {}
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // Reads up to size bytes; returns fewer only at the folder's end (0 there).
    // Throws std::runtime_error when a file cannot be read or its size changed.
    std::size_t Read(std::uint8_t* data, std::size_t size);

private:
    void OpenNext();
    void CloseCurrent();

    const std::vector<PlannedFile>& files_;
    std::size_t next_ = 0;           // index of the next file to open
    std::FILE* current_ = nullptr;
    std::uint64_t left_ = 0;         // bytes still expected from current_
};
