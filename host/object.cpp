/*
 * Serves byte ranges from borrowed memory, an owned string or an open file. Opening a file checks
 * it by path, opens it, then checks the open file itself and takes its size. Both read and view
 * get memory ranges from one helper, which clamps them to the size; for a file, view goes through
 * read.
 */
#include "host/object.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talmiron::stand_in {
namespace {

// read_file casts 64-bit offsets to off_t, which a narrower type would cut short and so read the
// wrong place.
static_assert(sizeof(off_t) == sizeof(std::uint64_t), "files beyond 4 GiB need _FILE_OFFSET_BITS=64");

// Call it right after the system call, before anything else can change errno.
void require_success(int answer) {
    if (answer < 0)
        throw std::runtime_error(std::generic_category().message(errno));
}

void require_regular(const struct stat& facts) {
    if (!S_ISREG(facts.st_mode))
        throw std::runtime_error("Not a regular file");
}

// A single pread may give less than asked, so this goes on until the buffer is full or 0 marks the
// end. With 10 bytes in the file, offset 6 and room for 8, the first call gives 4, the next gives
// 0, and the answer is 4. An error discards what was read so far.
std::optional<std::size_t> read_file(int file, std::uint64_t offset, std::span<char> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = pread(file, &buffer[done], buffer.size() - done, static_cast<off_t>(offset + done));
        if (got == 0)
            break;
        if (got > 0)
            done += static_cast<std::size_t>(got);
        else if (errno != EINTR)
            return std::nullopt;
    }
    return done;
}

} // namespace

object::descriptor::~descriptor() {
    // A moved-from descriptor and a failed open both hold -1.
    if (number_ >= 0)
        close(number_);
}

object object::open(const std::string& path) {
    // Merely opening a device can have effects, so look first; and look again, as the path may change in between.
    struct stat facts = {};
    require_success(stat(path.c_str(), &facts));
    require_regular(facts);

    // Without O_NONBLOCK, a FIFO put at the path since the first look would make this wait for a
    // writer.
    descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    require_success(file.number());
    require_success(fstat(file.number(), &facts));
    require_regular(facts);

    object opened;
    opened.source_ = std::move(file);
    opened.size_ = static_cast<std::uint64_t>(facts.st_size);
    return opened;
}

std::optional<std::size_t> object::read(std::uint64_t offset, std::span<char> buffer) const {
    if (const auto* file = std::get_if<descriptor>(&source_))
        return read_file(file->number(), offset, buffer);
    const std::string_view bytes = memory(offset, buffer.size());
    std::ranges::copy(bytes, buffer.begin());
    return bytes.size();
}

std::optional<std::string_view> object::view(std::uint64_t offset, std::size_t count, std::string& scratch) const {
    if (!std::holds_alternative<descriptor>(source_))
        return memory(offset, count);
    scratch.resize(count);
    const auto done = read(offset, scratch);
    if (!done)
        return std::nullopt;
    // Only the bytes read are shown, though `scratch` has been resized to the full count. The view
    // dies when `scratch` changes.
    return std::string_view(scratch.data(), *done);
}

std::string_view object::memory(std::uint64_t offset, std::size_t count) const {
    const auto* owned = std::get_if<std::string>(&source_);
    const std::string_view bytes = owned ? std::string_view(*owned) : std::get<std::string_view>(source_);
    // substr throws when it starts past the end, hence the min: with size 5, offset 9 gives an
    // empty view, and offset 3 with count 10 gives 2 bytes.
    return bytes.substr(static_cast<std::size_t>(std::min(offset, size_)), count);
}

std::string load_file(const std::string& path) {
    const object file = object::open(path);
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    // An empty optional equals no size, so a failed read throws here just as a file that has
    // shrunk does.
    if (file.read(0, bytes) != bytes.size())
        throw std::runtime_error(path + " could not be read whole");
    return bytes;
}

} // namespace talmiron::stand_in
