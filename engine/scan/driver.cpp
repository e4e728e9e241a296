#include "engine/scan/driver.h"

namespace talmiron {

std::uint32_t analyse_html2(host_link, const h3_engine*, const scan_request&, std::uint32_t&, char*) {
    return 0;
}

} // namespace talmiron
