/*
 * Test helpers for running programs and handling files. TempFolder makes a uniquely named folder
 * with mkdtemp and deletes it, contents and all, when destroyed. RunProgram spawns a program
 * directly, with no shell, and catches its stderr in a file inside a scratch TempFolder of its
 * own, so that file is gone once the result is returned. The remaining functions read and write
 * whole files and list or create folders.
 */
#include "MakeCabRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// posix_spawnp is handed this so the child inherits the test process's environment.
extern char** environ;

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    // TMPDIR counts only when set and non-empty; mkdtemp rewrites the six X's in place, which is
    // why the string's own buffer is passed.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/makecab-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder)
{
    TempFolder scratch;
    const std::string errorsPath = scratch / "stderr";
    // posix_spawnp takes non-const pointers; the borrowed strings stay alive until the call
    // returns, and element 0 is the program itself.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument vector must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 goes to /dev/null and descriptor 2 to the scratch file, created or truncated
    // and readable only by its owner.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than setting errno; nonzero means no child
    // exists to wait for.
    if (spawned != 0)
        return {-1, "cannot start " + program};
    int status = 0;
    // The child must have ended before its stderr file is read, or the text could be incomplete.
    waitpid(child, &status, 0);
    const std::vector<std::uint8_t> errors = ReadBytes(errorsPath);
    // A child ended by a signal reports -1, the same code as a failed start.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(errors.begin(), errors.end())};
}

RunResult RunMakeCab(const std::vector<std::string>& arguments, const std::string& folder)
{
    // QM_MAKECAB is the program name; posix_spawnp searches PATH when that name has no slash.
    return RunProgram(QM_MAKECAB, arguments, folder);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Checking the stream after the write catches both a failed open and a short write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an error.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    struct stat info;
    // lstat means a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

void MakeFolder(const std::string& path)
{
    // Missing parents are created too, and an existing folder is not an error.
    std::filesystem::create_directories(path);
}

std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
