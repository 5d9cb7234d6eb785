// The preview window's controls: the menus, the buttons and spin boxes below the pages,
// and the opening of the window.

#include "runtime/core/cp1250.h"
#include "runtime/core/text.h"
#include "runtime/ui/binding.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/picture_store.h"
#include "services/datamodel/datamodel_files.h"
#include "services/preview/preview_window.h"
#include "services/preview/report_preview.h"

#include <algorithm>

namespace services::preview {

using rt::ui::ControlKind;
namespace key = rt::ui::key;

// Texts with letters outside ASCII go through this helper to Windows-1250 before they reach the
// window.
std::string cp(std::string_view utf8) {
    return rt::utf8ToCp1250(utf8);
}

std::string number(long long value) {
    return rt::numberText(value);
}

// Throws std::out_of_range for a Zoom value beyond the zooms table, because at() checks the index.
const ZoomInfo& infoOf(Zoom zoom) {
    return zooms.at(static_cast<std::size_t>(zoom));
}

// Builds the window and every control with its id and equate, without showing it. The window made
// here is dereferenced by placeBar and opening, so this must run first. Page-dependent ranges are
// filled in later by opening.
void Preview::declare() {
    window_ = std::make_unique<Window>("Pregled ispisa", rt::ui::Rect{0, 0, 420, 320});
    Window& w = *window_;
    w.setResizable(true);
    w.setStatusZones({-1, 110, 80});

    w.add(ControlKind::Menu, cp("&Ispis , podešavnje"), rt::ui::menuBarParent, FILEMENU)
        .setEquate("?FILEMENU");
    // Adds a menu item under `parent` with its equate and status-bar hint, and returns the control
    // for further chaining.
    const auto item = [&](int id, int parent, std::string text, std::string equate,
                          std::string hint) -> rt::ui::Control& {
        return w.add(ControlKind::Item, std::move(text), parent, id)
            .setEquate(std::move(equate))
            .setStatusText(std::move(hint));
    };
    item(PRINTSETUP, FILEMENU, "&Podesavanje printera", "?PRINTSETUP",
         "Podesavanje printera , promjena printera");
    item(PRINT, FILEMENU, "&Ispis cijelog raporta", "?PRINT", "Ispis cijelog raporta");
    item(PRINTTSTRANICE, FILEMENU, "Ispis &jedne stranice ,trenutno oznacene  ", "?PRINTTSTRANICE",
         "Ispis jedne stranice raporta");
    item(PRINTISPISODDO, FILEMENU, "Ispis &od stranice do stranice ", "?PRINTISPISODDO",
         "Ispis od stranice do stranice");
    item(ARHIVA, FILEMENU, "&Sprema raport u ARHIVU ", "?ARHIVA", "Spremanje raporta u arhivu");
    item(EXIT, FILEMENU, "I&zlaz", "?EXIT", "Izlaz bez printanja raporta");

    w.add(ControlKind::Menu, "&Pogled", rt::ui::menuBarParent, VIEWMENU).setEquate("?VIEWMENU");
    item(NEXT, VIEWMENU, cp("&Sljedeća stranica"), "?NEXT", cp("Pogled sljedeće stranice "));
    item(PREVIOUS, VIEWMENU, "&Predhodna stranica", "?PREVIOUS", cp("Pogled na sljedeću stranicu"));
    item(JUMP, VIEWMENU, "S&kok na stranicu", "?JUMP", cp("Skok na određenu stranicu"));
    item(CHANGEDISPLAY, VIEWMENU, "Pro&mjena pogleda", "?CHANGEDISPLAY",
         "Change the number of pages displayed");

    w.add(ControlKind::Menu, cp("&Zumiranje (povećanje smanjenje)"), rt::ui::menuBarParent,
          ZOOMMENU)
        .setEquate("?ZOOMMENU");
    // The seven zoom items take consecutive ids from ZOOMNOZOOM to ZOOMNOZOOM+6, in the order of
    // these texts. Texts and equates pair up by index, so both arrays must keep the same order.
    const std::array<const char*, 7> zoomTexts{
        "Nema  &Zumiranja", "Stranica  & Sirina", "&50 Posto", "&75 Posto",
        "&100 Posto",       "&200 Posto",         "&300 Posto"};
    const std::array<const char*, 7> zoomEquates{
        "?ZOOMNOZOOM", "?ZOOMPAGEWIDTH", "?ZOOM50", "?ZOOM75", "?ZOOM100", "?ZOOM200", "?ZOOM300"};
    for (std::size_t i = 0; i < zoomTexts.size(); ++i) {
        w.add(ControlKind::Item, zoomTexts[i], ZOOMMENU, ZOOMNOZOOM + static_cast<int>(i))
            .setEquate(zoomEquates[i])
            .setCheckable();
    }

    w.add(ControlKind::Button, "Ispis", 0, PRINTBUTTON)
        .setEquate("?PRINTBUTTON")
        .setTip("Ispis raporta");
    w.add(ControlKind::Button, "Odustajanje", 0, EXITBUTTON)
        .setEquate("?EXITBUTTON")
        .setTip("Izlaz , ne ispisuje se raport");
    w.add(ControlKind::Button, "Ispis  stranice", 0, ISPISSTRANICE)
        .setEquate("?ISPISSTRANICE")
        .setTip("Zumiranje stranice raporta");
    w.add(ControlKind::Prompt, "&Stranice:", 0, CURRENTPAGE_PROMPT);
    // Its 1..10 range is provisional: opening resets it to 1..IMAGECOUNT when there is more than
    // one page.
    w.add(ControlKind::Spin, {}, 0, CURRENTPAGE_SPIN)
        .setEquate("?CURRENTPAGE")
        .setPicture("@n5")
        .setRange(1, 10)
        .setStep(1)
        .use(rt::ui::bind(CURRENTPAGE, "CURRENTPAGE"));
    w.add(ControlKind::Prompt, "&Kros:", 0, PAGESACROSS_PROMPT);
    w.add(ControlKind::Spin, {}, 0, PAGESACROSS_SPIN)
        .setEquate("?PAGESACROSS")
        .setPicture("@n2")
        .setRange(1, 10)
        .setStep(1)
        .setTip("Odabir broja slika u jednom redu")
        .use(rt::ui::bind(PAGESACROSS, "PAGESACROSS"));
    w.add(ControlKind::Prompt, "&Dolje:", 0, PAGESDOWN_PROMPT);
    w.add(ControlKind::Spin, {}, 0, PAGESDOWN_SPIN)
        .setEquate("?PAGESDOWN")
        .setPicture("@n2")
        .setRange(1, 10)
        .setStep(1)
        .setTip("Odabir broja slika u koloni")
        .use(rt::ui::bind(PAGESDOWN, "PAGESDOWN"));
    w.add(ControlKind::Button, "Ispis od /do ", 0, ISPISODDO)
        .setEquate("?ISPISODDO")
        .setTip("Zumiranje stranice raporta");
    w.add(ControlKind::Button, "Zum ", 0, ZOOMBUTTON)
        .setEquate("?ZOOMBUTTON")
        .setTip("Zumiranje stranice raporta");
    // Called only after every bar control exists, since placeBar looks each one up by id.
    placeBar();

    // PgUp and PgDn are registered as alert keys so the window reports them as events.
    w.alertKey(key::pgUp);
    w.alertKey(key::pgDn);
}

// The row of buttons and spin boxes along the bottom of the window, each as wide as its
// caption needs.
void Preview::placeBar() {
    Window& w = *window_;
    const int y = height() - barHeight + 3;
    // x starts at barMargin and advances by each control's width plus barGap, so controls sit left
    // to right in barPlaces order. Nothing checks the total against the window's width.
    int x = barMargin;
    for (const BarPlace& place : barPlaces) {
        w.control(place.id).at(x, y, place.width, 12);
        x += place.width + barGap;
    }
}

// Recreates the archive file, sizes the page images from the first page, and resets the page,
// across and down values to 1 before the first refresh. pages_ must not be empty, because front()
// is read.
void Preview::opening() {
    Window& w = *window_;
    // An archive file of this preview's own, created empty.
    SOMEFILE.close();
    SOMEFILE_NAME = services::previewArchiveName();
    SOMEFILE.create();
    SOMEFILE.open(openDenyWrite);

    w.setMinSize(smallestWidth, 0);

    // All pages are taken to have the size of the first.
    const auto natural = services::naturalPictureSize(pages_.front());
    // Each side is kept at least 1 so the ratio never divides by zero. For example, a first page
    // 600 wide and 800 high gives a ratio of 800/600, about 1.333.
    IMAGEWIDTH = std::max(natural.width, 1);
    IMAGEHEIGHT = std::max(natural.height, 1);
    IMAGEASPECTRATIO = static_cast<double>(IMAGEHEIGHT) / IMAGEWIDTH;

    IMAGECOUNT = static_cast<std::int32_t>(pages_.size());
    CURRENTPAGE = PAGESACROSS = PAGESDOWN = 1;
    // With a single page, the page and layout spin boxes and the whole view menu are disabled.
    // Otherwise the page spin box spans 1..IMAGECOUNT and its hint ends with the count, for
    // example "do 12" for 12 pages.
    if (IMAGECOUNT == 1) {
        w.control(CURRENTPAGE_SPIN).disable();
        w.control(PAGESACROSS_SPIN).disable();
        w.control(PAGESDOWN_SPIN).disable();
        w.control(VIEWMENU).disable();
    } else {
        w.control(CURRENTPAGE_SPIN)
            .setRange(1, IMAGECOUNT)
            .setStatusText("Odaberite broj stranice od  1 do " + number(IMAGECOUNT));
    }
    // The preview starts unzoomed, and refresh then draws with the values reset above.
    zoom_ = Zoom::None;
    refresh();
}

} // namespace services::preview
