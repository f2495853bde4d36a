// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

    // Whole-file helpers; ReadAll gives "" for a missing file.
    static std::string ReadAll(const std::string& file);
    static void WriteAll(const std::string& file, const std::string& bytes);
    static bool Exists(const std::string& file);

private:
    std::string path;
};
