// Running the cabinet writer and the other decompressors as programs, in a
// folder of their own that goes away with the test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the holder goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct RunResult {
    int exitCode;        // -1 when the program did not end normally
    std::string errors;  // what it wrote to stderr
};

// Runs program with arguments (no shell) in folder (or the current one),
// stdout discarded.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder = "");

// qm-makecab with arguments.
RunResult RunMakeCab(const std::vector<std::string>& arguments, const std::string& folder = "");

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& data);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
bool Exists(const std::string& path);
void MakeFolder(const std::string& path);
// The names in folder, sorted.
std::vector<std::string> ListFolder(const std::string& folder);
