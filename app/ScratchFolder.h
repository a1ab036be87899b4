#pragma once
// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// the object goes (a scripted run's save folder).
#include <filesystem>
#include <string>

namespace rg::app {

class ScratchFolder {
  public:
    /// Make a new folder named `prefix` + a unique suffix; throws std::runtime_error on failure.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace rg::app
