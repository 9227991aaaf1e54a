/*
 * Has libmspack read a cabinet held in memory by giving it an mspack_system whose callbacks work
 * on vectors instead of files. Open accepts the name "cabinet" only for reading and every other
 * name only for writing. Opening for writing empties the vector that MemorySystem::target points
 * to, and later writes append to it. ReadCabinetWithMspack points target at each file's data
 * before extracting that file, which collects every file in stored order.
 */
#include "MspackReader.h"

#include <mspack.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A file of the memory system: the cabinet (read) or one extracted file.
struct MemoryFile {
    // Set only for the cabinet; a null input marks an output file, which Read and Seek refuse and
    // which Write requires.
    const std::vector<std::uint8_t>* input;
    std::vector<std::uint8_t>* output;
    std::size_t position;
};

struct MemorySystem {
    // libmspack passes back the address of base, and the callbacks cast it to MemorySystem; that
    // cast works only while base stays the first member.
    mspack_system base;  // first, so libmspack's pointer is ours
    const std::vector<std::uint8_t>* cabinet;
    // Set by ReadCabinetWithMspack just before each extraction.
    std::vector<std::uint8_t>* target;  // where the next opened output goes
};

mspack_file* Open(mspack_system* self, const char* name, int mode)
{
    auto* system = reinterpret_cast<MemorySystem*>(self);
    const bool reading = mode == MSPACK_SYS_OPEN_READ;
    // Reading is allowed only for "cabinet" and writing only for other names; any other
    // combination returns null, which libmspack takes as a failed open.
    if (reading != (std::strcmp(name, "cabinet") == 0))
        return nullptr;
    // Clearing here means an output opened twice for the same file replaces the earlier bytes
    // instead of adding to them.
    if (!reading)
        system->target->clear();
    return reinterpret_cast<mspack_file*>(new MemoryFile{reading ? system->cabinet : nullptr, system->target, 0});
}

void Close(mspack_file* file) { delete reinterpret_cast<MemoryFile*>(file); }

int Read(mspack_file* handle, void* buffer, int bytes)
{
    auto* file = reinterpret_cast<MemoryFile*>(handle);
    if (!file->input || bytes < 0)
        return -1;
    // Seek keeps position within the cabinet's size, so this subtraction cannot wrap.
    const std::size_t left = file->input->size() - file->position;
    // Near the end the read is short, and at the end it returns 0.
    const std::size_t count = left < std::size_t(bytes) ? left : std::size_t(bytes);
    std::memcpy(buffer, file->input->data() + file->position, count);
    file->position += count;
    return static_cast<int>(count);
}

int Write(mspack_file* handle, void* buffer, int bytes)
{
    auto* file = reinterpret_cast<MemoryFile*>(handle);
    // Only output handles, those without input, take writes.
    if (file->input || bytes < 0)
        return -1;
    const auto* data = static_cast<const std::uint8_t*>(buffer);
    file->output->insert(file->output->end(), data, data + bytes);
    return bytes;
}

int Seek(mspack_file* handle, off_t offset, int mode)
{
    auto* file = reinterpret_cast<MemoryFile*>(handle);
    if (!file->input)
        return -1;
    // Any mode other than start or current is measured from the end.
    const off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                       : mode == MSPACK_SYS_SEEK_CUR ? static_cast<off_t>(file->position)
                                                     : static_cast<off_t>(file->input->size());
    // Unlike a real file, seeking before the start or past the end fails.
    if (base + offset < 0 || base + offset > static_cast<off_t>(file->input->size()))
        return -1;
    file->position = static_cast<std::size_t>(base + offset);
    return 0;
}

off_t Tell(mspack_file* handle) { return static_cast<off_t>(reinterpret_cast<MemoryFile*>(handle)->position); }
// libmspack's messages are dropped.
void Message(mspack_file*, const char*, ...) {}
void* Alloc(mspack_system*, std::size_t bytes) { return std::malloc(bytes); }
void Free(void* pointer) { std::free(pointer); }
// mspack_system's copy callback takes the source first, so the arguments are swapped for memmove,
// which also handles overlapping ranges.
void Copy(void* source, void* target, std::size_t bytes) { std::memmove(target, source, bytes); }

struct DecompressorDeleter {
    // Lets unique_ptr destroy the decompressor on every return path.
    void operator()(mscab_decompressor* decompressor) const { mspack_destroy_cab_decompressor(decompressor); }
};

ReadFile Describe(const mscabd_file& file)
{
    // The data stays empty here and is filled during extraction.
    return {file.filename, {}, file.attribs, file.date_y, file.date_m, file.date_d,
            file.time_h, file.time_m, file.time_s};
}

}  // namespace

bool ReadCabinetWithMspack(const std::vector<std::uint8_t>& cabinet, std::vector<ReadFile>& files,
                           std::string& error)
{
    // After a failure, files holds the entries up to and including the failing one, which may have
    // partial data.
    files.clear();
    // The last field of mspack_system is left null.
    MemorySystem system{{Open, Close, Read, Write, Seek, Tell, Message, Alloc, Free, Copy, nullptr}, &cabinet,
                        nullptr};
    std::unique_ptr<mscab_decompressor, DecompressorDeleter> decompressor(
        mspack_create_cab_decompressor(&system.base));
    // "cabinet" is the only name Open accepts for reading; const_cast is needed because the
    // interface takes char*.
    mscabd_cabinet* opened = decompressor->open(decompressor.get(), const_cast<char*>("cabinet"));
    if (!opened) {
        // last_error gives libmspack's numeric error code.
        error = "libmspack cannot open the cabinet: error " + std::to_string(decompressor->last_error(decompressor.get()));
        return false;
    }
    for (mscabd_file* file = opened->files; file; file = file->next) {
        files.push_back(Describe(*file));
        // target is set after push_back, so it points at the element's final storage even when the
        // vector has just reallocated.
        system.target = &files.back().data;
        // Any name other than "cabinet" opens for writing, so "output" sends the bytes to target.
        if (decompressor->extract(decompressor.get(), file, const_cast<char*>("output")) != MSPACK_ERR_OK) {
            error = "libmspack cannot extract \"" + files.back().name + "\": error " +
                    std::to_string(decompressor->last_error(decompressor.get()));
            // The cabinet is closed before returning so the deleter destroys the decompressor with
            // nothing still open.
            decompressor->close(decompressor.get(), opened);
            return false;
        }
    }
    decompressor->close(decompressor.get(), opened);
    return true;
}
