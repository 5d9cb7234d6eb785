/*
 * Keeps one registered donor search behind a mutex, and registering replaces it. A search copies
 * it under the lock; with none registered, it shows a notice and answers 0.
 */
#include "services/donor_rules/donor_search.h"

#include "runtime/ui/message_box.h"
#include "services/desktop/window_catalog.h"

#include <mutex>

namespace shell {

namespace {

struct Registered {
    std::mutex mutex;
    DonorSearch search;
};

Registered& registered() {
    static Registered instance;
    return instance;
}

} // namespace

void registerDonorSearch(DonorSearch search) {
    Registered& r = registered();
    const std::lock_guard lock(r.mutex);
    r.search = std::move(search);
}

std::int32_t searchDonor(std::string_view searchText) {
    DonorSearch search;
    {
        Registered& r = registered();
        const std::lock_guard lock(r.mutex);
        // The copy runs after the lock is released, so a long search never holds up a
        // registration.
        search = r.search;
    }
    if (!search) {
        rt::ui::message(windowNotAvailableText("ODABIRDAVATELJA"), "Obavijest",
                        rt::ui::Icon::Information);
        return 0;
    }
    return search(searchText);
}

} // namespace shell
