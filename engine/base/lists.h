// Range-for over linked records, and short lists that can be written in braces at a call. Neither owns anything.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <type_traits>

namespace talmiron {

// The records from `first` on, following the member `Next` and passing over those whose member `Skip` is true.
template <class Record, auto Next, auto Skip>
struct linked_unless {
    static Record* first_kept(Record* record) {
        if constexpr (!std::is_null_pointer_v<decltype(Skip)>)
            while (record && record->*Skip)
                record = record->*Next;
        return record;
    }

    struct iterator {
        using value_type = std::remove_const_t<Record>;
        using difference_type = std::ptrdiff_t;

        Record* at = nullptr;

        Record& operator*() const { return *at; }
        iterator& operator++() {
            at = first_kept(at->*Next);
            return *this;
        }
        iterator operator++(int) {
            const iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator&) const = default;
    };

    Record* first = nullptr;

    iterator begin() const { return {first_kept(first)}; }
    iterator end() const { return {}; }
};

// All the records from `first` on.
template <class Record, auto Next>
using linked = linked_unless<Record, Next, nullptr>;

// A parameter type that takes both `{1, 2, 3}` and a named array. Braces live only until the end of the call's
// statement, so keep a list that needs a name in an array, never in a variable of this type.
template <class Item>
struct list_of : std::span<const Item> {
    using std::span<const Item>::span; // NOLINT(modernize-use-equals-default): misreads inherited constructors

    constexpr list_of(std::initializer_list<Item> items) : std::span<const Item>(items.begin(), items.size()) {}
};

template <class Value>
constexpr bool is_one_of(Value value, std::type_identity_t<list_of<Value>> candidates) {
    return std::ranges::find(candidates, value) != candidates.end();
}

} // namespace talmiron
