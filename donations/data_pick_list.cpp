/*
 * Lists the entries the caller put into QODABIR in a three-column list and, on "Odabir", hands the
 * highlighted entry's number to GLO:IDPREBIVALISTA or GLO:IDORGANIZACIJE according to GLO:METODA,
 * then closes. Each new highlight loads that row into the QODABIR buffer, so the button reads the
 * buffer rather than the list.
 */
#include "donations/data_pick_list.h"

#include "pattern/requests.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/core/thread.h"
#include "runtime/ui/window.h"
#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"
#include "services/desktop/enter_by_tab.h"
#include "services/layouts/table_use.h"

void ODABIRPODATKA() {
    rt::GLOBALREQUEST = 0;
    const shell::TableUse settlements(NASELJA, 0);
    const shell::TableUse organisations(ORGANIZACIJE, 1);

    rt::ui::Window w("Odabir podataka za prikaz", {0, 0, 300, 190});
    auto& list = w.list("?List1").at(4, 4, 292, 150);
    list.setVScroll(true);
    const auto column = [](std::string header, int width, rt::ui::Align align) {
        rt::ui::ListColumn c;
        c.header = std::move(header);
        c.width = width;
        c.align = align;
        return c;
    };
    list.addColumn(column("ID", 29, rt::ui::Align::Right));
    list.addColumn(column("", 121, rt::ui::Align::Left));
    list.addColumn(column("", 400, rt::ui::Align::Left));
    // Rows are fetched by position when the list needs them: the ID is formatted with "@n_7" and
    // both names are clipped before they are shown.
    list.setFrom(rt::ui::ListSource{[] { return QODABIR.records(); },
                                    [](std::size_t position) {
                                        const QodabirRow& row = QODABIR.row(position);
                                        rt::ui::ListRow shown;
                                        shown.cell(rt::format(row.ID, "@n_7"))
                                            .cell(std::string(rt::clip(row.NAZIV1.view())))
                                            .cell(std::string(rt::clip(row.NAZIV2.view())));
                                        return shown;
                                    }});
    // List positions start at 1, so an empty queue has no row to highlight and is left without a
    // selection.
    if (!QODABIR.empty()) {
        list.setSelected(1);
    }
    w.image("Odabir.png").at(4, 160, 24, 24);
    auto& choose = w.button("Odabir").setIcon("IZBORNIK.png").at(236, 164, 60, 20);
    w.open();
    ENTERBYTABCLASS enterByTab;
    enterByTab.INIT(0);
    while (auto event = w.nextEvent()) {
        if (enterByTab.TAKEEVENT()) {
            continue;
        }
        if (event->control == list.id() && event->kind == rt::ui::EventKind::NewSelection) {
            // Only positions 1 to records() load a row; any other value, such as on an empty list,
            // leaves the QODABIR buffer as it was.
            const auto row = static_cast<std::size_t>(list.selected());
            if (row >= 1 && row <= QODABIR.records()) {
                QODABIR.get(row);
            }
        } else if (event->control == choose.id() && event->kind == rt::ui::EventKind::Accepted) {
            // A GLO:METODA other than 1 or 2 still closes the window, but neither global is set.
            if (GLO_METODA == 1) {
                GLO_IDPREBIVALISTA = QODABIR.buffer().ID;
            } else if (GLO_METODA == 2) {
                GLO_IDORGANIZACIJE = QODABIR.buffer().ID;
            }
            w.post(rt::ui::EventKind::CloseWindow);
        }
    }
    // This is set after the loop, so the caller gets 2 both after "Odabir" and after a plain
    // close; the chosen number travels only in the globals.
    rt::GLOBALRESPONSE = pattern::requestCancelled;
}
