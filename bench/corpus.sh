# shellcheck shell=bash
# Sourced by the scripts that work on the harmless corpus.

cache_folder=${XDG_CACHE_HOME:-$HOME/.cache}/talmiron
# shellcheck disable=SC2034 # for those who source this
default_corpus=$cache_folder/corpus

# pages_and_scripts PATH...: the HTML and script files below the paths, sorted, each ended by a NUL. Links that are
# met on the way are not followed: Debian's packages link to each other's copies.
pages_and_scripts() {
    find -H "$@" -type f -regextype posix-extended -iregex '.*\.(x?html?|html\.[^/]*|hta|[cm]?js|vbs)' \
        ! -name '*.gz' -print0 | LC_ALL=C sort -z
}
