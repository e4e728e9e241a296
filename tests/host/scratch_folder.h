// A temporary folder that goes away with all it holds.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace talmiron::stand_in {

class scratch_folder {
public:
    scratch_folder() {
        if (!mkdtemp(path_.data()))
            throw std::runtime_error("cannot make " + path_);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;
    ~scratch_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::filesystem::path operator/(std::string_view name) const { return std::filesystem::path(path_) / name; }

    // Makes the folders on the way, too.
    void write(std::string_view name, std::string_view bytes) const {
        std::filesystem::create_directories((*this / name).parent_path());
        std::ofstream(*this / name, std::ios::binary) << bytes;
    }

    // A file that takes next to no room on the disk, whatever its size.
    void write_sparse(std::string_view name, std::string_view head, std::uint64_t size, std::string_view tail) const {
        std::ofstream file(*this / name, std::ios::binary);
        file << head;
        file.seekp(static_cast<std::streamoff>(size - tail.size())) << tail;
    }

private:
    std::string path_ = std::filesystem::temp_directory_path() / "talmiron-XXXXXX";
};

} // namespace talmiron::stand_in
