#pragma once

// The pictures of rendered pages as image controls show them: each page painted at a screen
// resolution, encoded as PNG and kept in the process's picture store under a name that an
// image control takes in place of a file name. Pictures are made when first asked for and
// kept while the preview lives.

#include "runtime/report/page.h"
#include "runtime/ui/picture_store.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace services {

// Window units of a page's picture at its natural size: the page at 96 dots per inch, with
// the dialog units of the system font (1.5 dots across and 1.625 dots down per unit).
struct PictureSize {
    int width = 0;
    int height = 0;
};
PictureSize naturalPictureSize(const rt::report::Page& page);

// The page painted at `dotsPerInch` and encoded as PNG.
std::string pagePng(const rt::report::Page& page, int dotsPerInch);

class PagePictures {
public:
    explicit PagePictures(const std::vector<rt::report::Page>& pages) : pages_(pages) {}

    // The store's name of page `index` (0-based) painted at `dotsPerInch`.
    const std::string& name(std::size_t index, int dotsPerInch);

private:
    const std::vector<rt::report::Page>& pages_;
    std::map<std::pair<std::size_t, int>, rt::ui::StoredPicture> pictures_;
};

} // namespace services
