#include "services/datamodel/relations.h"

#include "services/datamodel/datamodel_files.h"
#include "services/datamodel/datamodel_tables.h"

namespace ri {

const std::vector<Relation>& relations() {
    // clang-format off
    static const std::vector<Relation> all{
        {&ZUPANIJE, &NASELJA, "ZUP:SIFRAZUPANIJE", "NAS:SIFRAZUPANIJE", "NAS:KSIFRAZUPANIJE", OnDelete::Refuse, "naselja"},
        {&OPCINE, &NASELJA, "OPC:SIFRAOPCINE", "NAS:SIFRAOPCINE", "NAS:KSIFRAOPCINE", OnDelete::Refuse, "naselja"},
        {&ORGANIZACIJE, &DAVATELJI, "ORG:ID", "DA:ID_ORGANIZACIJE", "DA:KORGANIZACIJA", OnDelete::Refuse, "davatelji"},
        {&ORGANIZACIJE, &EVIDENCIJA, "ORG:ID", "EVI:IDORG", "EVI:KIDORG", OnDelete::Refuse, "evidencija"},
        {&NASELJA, &DAVATELJI, "NAS:SIFRANASELJA", "DA:ID_PREBIVALISTA", "DA:KMJESTO", OnDelete::Refuse, "davatelji"},
        {&NASELJA, &EVIDENCIJA, "NAS:SIFRANASELJA", "EVI:SIFRAMJESTA", "EVI:KIDMJESTA", OnDelete::Refuse, "evidencija"},
        {&KATPRIZNANJA, &EVIDENCIJAPRIZNANJA, "KAT:ID", "EV:KATEGORIJA", "EV:KKAT", OnDelete::Refuse, "evidencijapriznanja"},
        {&DAVATELJI, &EVIDENCIJA, "DA:ID", "EVI:ID_DAVATELJA", "EVI:KIDDAV", OnDelete::Cascade, "evidencija"},
        {&DAVATELJI, &EVIDENCIJAPRIZNANJA, "DA:ID", "EV:ID_DAVATELJA", "EV:KIDDAV", OnDelete::Cascade, "evidencijapriznanja"},
        {&DAVALISTA, &AKCIJE, "DAV:ID", "AKC:ID_DAVALISTA", "AKC:KDAVALISTE", OnDelete::Refuse, "akcije"},
        {&DAVALISTA, &EVIDENCIJA, "DAV:ID", "EVI:ID_DAVALISTA", "EVI:KIDDAVALISTA", OnDelete::Refuse, "evidencija"},
        {&AKCIJE, &EVIDENCIJA, "AKC:ID", "EVI:ID_AKCIJE", "EVI:KIDAKCIJE", OnDelete::Refuse, "evidencija"},
    };
    // clang-format on
    return all;
}

const std::vector<TableRule>& tableRules() {
    const ExtraFile davatelji{&DAVATELJI, 1};
    const ExtraFile evidencija{&EVIDENCIJA, 1};
    const ExtraFile priznanja{&EVIDENCIJAPRIZNANJA, 1};
    const ExtraFile akcije{&AKCIJE, 1};
    const ExtraFile naseljaNotCreated{&NASELJA, 0};
    // clang-format off
    static const std::vector<TableRule> all{
        {&ZUPANIJE, "zupanije", "ZUP:KSIFRAZUPANIJE", {naseljaNotCreated},
         {davatelji, evidencija, priznanja, naseljaNotCreated}},
        {&OPCINE, "opcine", "OPC:KSIFRAOPCINE", {naseljaNotCreated},
         {davatelji, evidencija, priznanja, naseljaNotCreated}},
        {&ORGANIZACIJE, "organizacije", "ORG:PRIMARY", {davatelji, evidencija},
         {davatelji, evidencija, priznanja}},
        {&NASELJA, "naselja", "NAS:PRIMARY", {davatelji, evidencija},
         {davatelji, evidencija, priznanja}},
        {&KATPRIZNANJA, "katpriznanja", "KAT:KID", {priznanja}, {priznanja}},
        {&DAVATELJI, "davatelji", "DA:PRIMARY", {evidencija, priznanja}, {evidencija, priznanja}},
        {&DAVALISTA, "davalista", "DAV:PRIMARY", {akcije, evidencija}, {akcije, evidencija}},
        {&AKCIJE, "akcije", "AKC:PRIMARY", {evidencija}, {evidencija}},
        {&EVIDENCIJA, "evidencija", "EVI:PRIMARY", {}, {}},
        {&EVIDENCIJAPRIZNANJA, "evidencijapriznanja", "EV:PRIMARY", {}, {}},
        {&LOZINKE, "lozinke", "LOZ:KID", {}, {}},
        {&PRAZNICI, "praznici", "PRA:KIDP", {}, {}},
        {&UCENJESPOLA, "UcenjeSpola", "UCS:KIDP", {}, {}},
        {&DOPISNICE, "Dopisnice", "DOP:KIDP", {}, {}},
        {&POZIV_AKCIJA, "poziv_akcija", "POZ:KIDP", {}, {}},
        {&PODCSV, "PodCSV", "POD:KRB", {}, {}},
        {&KORDINATEDOPISNICA, "KordinateDopisnica", "KDO:KID", {}, {}},
        {&ETIKOOR, "Etikoor", "ETK:KSIFRA", {}, {}},
        {&ETIKETE, "Etikete", "", {}, {}},
    };
    // clang-format on
    return all;
}

const TableRule* ruleFor(const rt::data::TableBase& table) {
    for (const TableRule& rule : tableRules()) {
        if (rule.table == &table) {
            return &rule;
        }
    }
    return nullptr;
}

namespace {

// The relations that `holds`, in order.
template <class Holds>
std::vector<const Relation*> relationsWhere(Holds holds) {
    std::vector<const Relation*> found;
    for (const Relation& relation : relations()) {
        if (holds(relation)) {
            found.push_back(&relation);
        }
    }
    return found;
}

} // namespace

std::vector<const Relation*> childRelationsOf(const rt::data::TableBase& table) {
    return relationsWhere([&table](const Relation& r) { return r.parent == &table; });
}

std::vector<const Relation*> parentRelationsOf(const rt::data::TableBase& table) {
    return relationsWhere([&table](const Relation& r) { return r.child == &table; });
}

std::string_view parentKeyFieldOf(const rt::data::TableBase& table) {
    for (const Relation& relation : relations()) {
        if (relation.parent == &table) {
            return relation.parentKeyField;
        }
    }
    return {};
}

} // namespace ri
