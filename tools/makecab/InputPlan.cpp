/*
 * Checks every input before anything is written and records its path, stored name and size.
 * PlanInputs checks the count first, then each input's stored name with CheckName and, only if
 * that passes, its file with CheckFile. It stops at the first refusal, leaving files holding only
 * the inputs accepted before it. The sum of the sizes is checked against the one-folder limit
 * last.
 */
#include "InputPlan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CabinetFormat.h"

namespace {

std::string CheckName(const std::string& name)
{
    // These three can't name a stored file.
    if (name.empty() || name == "." || name == "..")
        return "\"" + name + "\" is not a file name";
    // The limit is counted in bytes, not characters.
    if (name.size() > kMaxNameBytes)
        return "the name \"" + name + "\" is longer than 255 bytes";
    // Either separator is refused, so a stored name stays one path component.
    if (name.find_first_of("/\\") != std::string::npos)
        return "the name \"" + name + "\" holds a path separator";
    return "";
}

// The size of a readable regular file, or the refusal. The open does not
// wait (a FIFO is refused, not waited on).
std::string CheckFile(const std::string& path, std::uint64_t& size)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return "cannot read \"" + path + "\": " + std::strerror(errno);
    struct stat info;
    const int statResult = fstat(fd, &info);
    // errno is saved before close, which may change it, so the fstat error is the one reported.
    const int statError = errno;
    // Only the size is kept; the file is opened again when the folder is read.
    close(fd);
    if (statResult != 0)
        return "cannot read \"" + path + "\": " + std::strerror(statError);
    // Only a regular file's st_size is taken as its length.
    if (!S_ISREG(info.st_mode))
        return "\"" + path + "\" is not a regular file";
    size = static_cast<std::uint64_t>(info.st_size);
    // With each file under this limit, recording the size in 32 bits loses nothing.
    if (size > kMaxFolderBytes)
        return "\"" + path + "\" is larger than a cabinet file can be (2,147,450,880 bytes)";
    return "";
}

}  // namespace

std::string PlanInputs(const std::vector<InputSpec>& inputs, std::vector<PlannedFile>& files)
{
    files.clear();
    // Checked before any name or file is looked at.
    if (inputs.size() > kMaxFiles)
        return "more than 65,535 files for one cabinet";
    std::uint64_t total = 0;
    for (const InputSpec& input : inputs) {
        std::string refusal = CheckName(input.name);
        std::uint64_t size = 0;
        if (refusal.empty())
            refusal = CheckFile(input.path, size);
        if (!refusal.empty())
            return refusal;
        // A 64-bit sum of at most 65,535 sizes, each under 0x7FFF8000, can't overflow.
        total += size;
        files.push_back({input.path, input.name, static_cast<std::uint32_t>(size)});
    }
    // The folder limit is 65,535 blocks of 32,768 bytes: 65,535 × 32,768 = 2,147,450,880.
    if (total > kMaxFolderBytes)
        return "the files need more than 65,535 data blocks of 32 KB (" + std::to_string(total) +
               " bytes; one cabinet folder holds at most 2,147,450,880)";
    return "";
}
