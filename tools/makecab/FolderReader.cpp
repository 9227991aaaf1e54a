/*
 * Presents the planned files as one stream read in order. Read takes at most left_ bytes from each
 * file, the size recorded when planning. Once that size is used up, one more byte must be end of
 * file, or the file grew; a zero read before then means it shrank or failed. The destructor closes
 * whatever file is still open.
 */
#include "FolderReader.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

FolderReader::~FolderReader()
{
    CloseCurrent();
}

void FolderReader::CloseCurrent()
{
    if (current_)
        std::fclose(current_);
    current_ = nullptr;
}

void FolderReader::OpenNext()
{
    // next_ moves past the file before it is opened, so files_[next_ - 1] names the current file
    // in every error.
    const PlannedFile& file = files_[next_++];
    current_ = std::fopen(file.path.c_str(), "rb");
    if (!current_)
        throw std::runtime_error("cannot read \"" + file.path + "\": " + std::strerror(errno));
    left_ = file.size;
}

std::size_t FolderReader::Read(std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        // On the first call current_ is null, so the first file is opened here; a zero-size file
        // is opened, checked for end of file and closed without a read.
        if (!current_ || left_ == 0) {
            if (current_ && std::fgetc(current_) != EOF)
                throw std::runtime_error("\"" + files_[next_ - 1].path + "\" grew while being read");
            CloseCurrent();
            // The only way to return fewer bytes than asked: every file is used up.
            if (next_ == files_.size())
                break;
            OpenNext();
            continue;
        }
        // Capped at left_ so no byte beyond the planned size is taken; any extra is caught by the
        // end-of-file check.
        const std::size_t want = size - done < left_ ? size - done : static_cast<std::size_t>(left_);
        const std::size_t got = std::fread(data + done, 1, want, current_);
        if (got == 0) {
            const std::string& path = files_[next_ - 1].path;
            // ferror tells a read error apart from an early end of file.
            throw std::runtime_error(std::ferror(current_) ? "cannot read \"" + path + "\": " + std::strerror(errno)
                                                           : "\"" + path + "\" shrank while being read");
        }
        done += got;
        left_ -= got;
    }
    return done;
}
