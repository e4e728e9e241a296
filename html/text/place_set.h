// A set of places in a text, for the passes that note where they changed a text so that the next pass can look only
// there. It is a bitmap on one block from the host, an eighth of the text's size however many places are noted, and
// lists its places in rising order. When the host refuses the block, the set is lost and its users fall back to passes
// over everything.
#pragma once

#include "engine/base/text.h"
#include "engine/host/host_link.h"

#include <bit>
#include <span>

namespace talmiron {

class place_set {
public:
    // Room for every position up to `largest`, and that one.
    place_set(host_link& host, position largest);
    ~place_set() { give_back(host_, words_); }
    place_set(const place_set&) = delete;
    place_set& operator=(const place_set&) = delete;

    bool lost() const { return words_ == nullptr; }

    void add(position place) {
        const std::size_t word = place / word_bits;
        words_[word] |= std::uint64_t{1} << (place % word_bits);
        used_ = std::max(used_, word + 1);
    }

    // The same without a branch, for places that come in no predictable order.
    void add_if(position place, bool wanted) {
        const std::size_t word = place / word_bits;
        words_[word] |= std::uint64_t{wanted} << (place % word_bits);
        used_ = std::max(used_, (word + 1) & (0 - std::size_t{wanted}));
    }

    void clear();

    // The set as bits, 64 to a word: each word covers the 64 positions after those of the word before it, its lowest
    // bit the first of them. No later word holds a bit.
    std::span<const std::uint64_t> words() const { return {words_, used_}; }
    static constexpr std::size_t word_bits = 64;

    // Walks the places in rising order.
    class cursor {
    public:
        explicit cursor(const place_set& places)
            : words_(places.words_), used_(places.used_), bits_(used_ > 0 ? words_[0] : 0) {
            settle();
        }

        // not_found once all have been seen.
        position place() const { return place_; }

        void next() {
            bits_ &= bits_ - 1;
            settle();
        }

    private:
        void settle() {
            while (bits_ == 0) {
                if (++word_ >= used_) {
                    place_ = not_found;
                    return;
                }
                bits_ = words_[word_];
            }
            place_ = word_ * word_bits + static_cast<position>(std::countr_zero(bits_));
        }

        const std::uint64_t* words_;
        std::size_t used_;
        std::size_t word_ = 0;
        std::uint64_t bits_;
        position place_ = not_found;
    };

private:
    host_link& host_;
    std::uint64_t* words_;
    std::size_t used_ = 0; // no word from here on has a place
};

} // namespace talmiron
