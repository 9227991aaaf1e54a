// Writes the cabinet: the prologue (header, folder, file entries), then the
// folder's data frames as the compressor makes them, then the prologue again
// with the cabinet's size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CabinetFormat.h"
#include "CommandLine.h"
#include "InputPlan.h"

// Where the folder's data comes from: Read fills up to size bytes and returns
// fewer only at the end.
class FolderSource {
public:
    virtual ~FolderSource() = default;
    virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
};

// Where the cabinet goes.
class CabinetSink {
public:
    virtual ~CabinetSink() = default;
    virtual void Write(const void* data, std::size_t size) = 0;
    virtual void WriteAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
    virtual std::uint64_t Size() const = 0;
};

// The whole cabinet of files (their data read from source, in order) to out.
void WriteCabinetTo(const std::vector<StoredFile>& files, const CompressionChoice& choice, FolderSource& source,
                    CabinetSink& out);

// The cabinet the command line asks for, written beside the output and
// renamed at the end. Throws std::runtime_error when an input cannot be read
// or the cabinet cannot be written; the output is then left as it was.
void WriteCabinet(const MakeCabOptions& options, const std::vector<PlannedFile>& files);
