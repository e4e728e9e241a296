// The bytes that a stand-in host offers for scanning: a block of memory, which is never copied, or a file, which is
// read piece by piece and may be of any size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace talmiron::stand_in {

class object {
public:
    object() = default;

    // These borrow the bytes, which must outlive the object.
    object(std::string_view bytes) : source_(bytes), size_(bytes.size()) {}
    object(const char* text) : object(std::string_view(text)) {}
    object(const std::string& bytes) : object(std::string_view(bytes)) {}

    // A temporary is kept alive.
    object(std::string&& bytes) : source_(std::move(bytes)), size_(std::get<std::string>(source_).size()) {}

    // Throws std::runtime_error, with a short reason, for anything but a readable regular file. Never blocks.
    static object open(const std::string& path);

    [[nodiscard]] std::uint64_t size() const { return size_; }

    // How many bytes were read, which is fewer than asked only at the end; nothing, with errno set, on failure.
    [[nodiscard]] std::optional<std::size_t> read(std::uint64_t offset, std::span<char> buffer) const;

    // Like read, but memory is shown where it lies and only a file's bytes go into `scratch`.
    [[nodiscard]] std::optional<std::string_view> view(std::uint64_t offset, std::size_t count,
                                                       std::string& scratch) const;

private:
    class descriptor {
    public:
        explicit descriptor(int number) : number_(number) {}
        descriptor(descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
        descriptor& operator=(descriptor&& other) noexcept {
            std::swap(number_, other.number_);
            return *this;
        }
        ~descriptor();

        [[nodiscard]] int number() const { return number_; }

    private:
        int number_;
    };

    [[nodiscard]] std::string_view memory(std::uint64_t offset, std::size_t count) const;

    std::variant<std::string_view, std::string, descriptor> source_;
    std::uint64_t size_ = 0;
};

// A whole file. Throws as object::open does.
std::string load_file(const std::string& path);

} // namespace talmiron::stand_in
