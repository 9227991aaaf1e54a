/*
 * Writes the cabinet to a temporary file named after the target plus a suffix that mkstemp makes
 * unique. Write appends and counts size_; WriteAt overwrites bytes already written and seeks back
 * to the end without changing size_. Commit closes and renames the file; until it succeeds, the
 * destructor closes and removes the temporary file.
 */
#include "OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

OutputFile::OutputFile(const std::string& target) : target_(target)
{
    // mkstemp needs a writable, NUL-terminated name ending in XXXXXX and replaces those in place,
    // so pattern then holds the real name.
    std::vector<char> pattern(target.begin(), target.end());
    for (char c : std::string(".tmpXXXXXX"))
        pattern.push_back(c);
    pattern.push_back('\0');
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        Fail("cannot create a file beside");
    temporary_ = pattern.data();
    // mkstemp makes the file private; a cabinet gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        // errno is saved because close and remove may change it before Fail reports it.
        const int error = errno;
        close(fd);
        std::remove(temporary_.c_str());
        errno = error;
        Fail("cannot write");
    }
}

OutputFile::~OutputFile()
{
    if (file_)
        std::fclose(file_);
    if (!temporary_.empty())
        std::remove(temporary_.c_str());
}

// The message uses errno as it is at the call, so callers keep it unchanged until then.
void OutputFile::Fail(const char* what) const
{
    throw std::runtime_error(std::string(what) + " \"" + target_ + "\": " + std::strerror(errno));
}

void OutputFile::Write(const void* data, std::size_t size)
{
    // A zero-size write skips fwrite.
    if (size && std::fwrite(data, 1, size, file_) != size)
        Fail("cannot write");
    size_ += size;
}

void OutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size)
{
    // Seeking back to the end makes later Write calls append again.
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0 || std::fwrite(data, 1, size, file_) != size ||
        fseeko(file_, 0, SEEK_END) != 0)
        Fail("cannot write");
}

void OutputFile::Commit()
{
    // file_ is cleared first so the destructor never closes it again, even when fclose fails;
    // temporary_ is still set, so the temporary file is then removed.
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0)
        Fail("cannot write");
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail("cannot rename the finished cabinet to");
    // Cleared so the destructor doesn't remove the renamed cabinet.
    temporary_.clear();
}
