// A list of places in a text that grows on blocks from the host, for the passes that note where they changed a text so
// that the next pass can look only there. Places are kept in rising order; a place equal to the last is not added
// again. Once the host refuses a block, the list is lost for good and its users fall back to passes over everything.
#pragma once

#include "engine/base/text.h"
#include "engine/host/host_link.h"

#include <span>

namespace talmiron {

class position_list {
public:
    explicit position_list(host_link& host) : host_(host) {}
    ~position_list() { give_back(host_, places_); }
    position_list(const position_list&) = delete;
    position_list& operator=(const position_list&) = delete;

    // Places above this are never noted: the texts that are rewritten in rounds are far smaller.
    static constexpr position largest = UINT32_MAX;

    void push(position place) {
        if (size_ > 0 && places_[size_ - 1] == place)
            return;
        if (size_ == capacity_ && !grow())
            return;
        places_[size_++] = static_cast<std::uint32_t>(place);
    }

    void clear() { size_ = 0; }
    bool lost() const { return lost_; }
    std::span<const std::uint32_t> places() const { return {places_, size_}; }

private:
    bool grow();

    host_link& host_;
    std::uint32_t* places_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool lost_ = false;
};

} // namespace talmiron
