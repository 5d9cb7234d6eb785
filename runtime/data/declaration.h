// Declarations of tables and files as data: fields, keys, driver, name and owner.
//
// A record is a plain standard-layout struct; its declaration lists every field with its
// kind, capacity, column name, picture and byte offset, and every key with its components.
// The same declaration serves every driver, the schema script and the tests.
#pragma once

#include "runtime/core/decimal.h"
#include "runtime/core/fixed_text.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt::data {

// Kinds of field. STRING is blank-padded text of `capacity` bytes; CSTRING ends with a zero
// byte within `capacity` bytes; DECIMAL holds `digits` digits with `places` decimals.
enum class FieldKind : std::uint8_t {
    String,
    CString,
    Long,   // std::int32_t
    ULong,  // std::uint32_t
    Short,  // std::int16_t
    UShort, // std::uint16_t
    Byte,   // std::uint8_t
    Decimal // rt::Decimal
};

std::string_view fieldKindName(FieldKind kind); // "STRING", "CSTRING", "LONG", ...
bool isText(FieldKind kind);
bool isInteger(FieldKind kind);

// Kind of driver that serves a table or file.
enum class DriverKind : std::uint8_t {
    Odbc,      // SQL table in the database
    Native,    // the runtime's native single-file format (SQLite underneath)
    Delimited, // delimited text: comma (CSV) or another separator (/COMMA=124)
    Line       // line text: the whole line in one field
};

struct FieldDeclaration {
    std::string name; // "DA:ID" (prefix, colon, name)
    FieldKind kind = FieldKind::Long;
    std::uint32_t capacity = 0; // bytes of one element: N for texts, sizeof for numbers
    std::uint8_t digits = 0;    // DECIMAL only
    std::uint8_t places = 0;    // DECIMAL only
    std::uint16_t count = 1;    // array elements (QXI:COLSIRINA has 30); 1 for a scalar
    std::size_t offset = 0;     // byte offset in the record (offsetof)
    std::string column;         // column name in the database: "id", "id_organizacije"
    std::string picture;        // display picture, "@n-14", "@d6" ...; may be empty
    bool nullWhenZero = false;  // SQL: a zero value is stored as NULL, NULL reads as zero
    bool autoIncrement = false; // SQL: the database numbers new rows (0 on add = let it)

    // Name without the prefix: "ID" for "DA:ID".
    std::string_view bareName() const;
    // Bytes of the whole field (all elements).
    std::size_t size() const { return std::size_t{capacity} * count; }

    // Fluent setters used by the declarations.
    FieldDeclaration& withColumn(std::string_view c);
    FieldDeclaration& withPicture(std::string_view p);
    FieldDeclaration& withDigits(std::uint8_t d, std::uint8_t p = 0);
    FieldDeclaration& nullForZero();
    FieldDeclaration& autoNumbered();
};

struct KeyComponent {
    std::size_t field = 0;   // index into TableDeclaration::fields
    bool descending = false; // declared with a leading minus
};

struct KeyDeclaration {
    std::string name; // "DA:KOIB"
    std::vector<KeyComponent> components;
    bool unique = false;
    bool primary = false;
    bool caseInsensitive = true; // text components compare without regard to case

    std::string_view bareName() const; // "KOIB"
};

struct TableDeclaration {
    std::string label;  // "DAVATELJI"
    std::string prefix; // "DA"
    DriverKind driver = DriverKind::Odbc;
    std::size_t recordSize = 0;
    std::vector<FieldDeclaration> fields;
    std::vector<KeyDeclaration> keys;
    std::vector<std::string> blobs; // native files: "KOR:LOGOGORE"; kept outside the record

    // Name and owner, read when the table is opened on a thread (so they come from the
    // N: and K: variables in force at that moment). SQL tables: name "db.table", owner the
    // connection string "DSN,user,password,database=NAME". Files: the file name; no owner.
    std::function<std::string()> name;
    std::function<std::string()> owner;
    std::string options; // driver options of the declaration: "/COMMA=124", ...
    // SQL tables: column definitions that the database table carries beyond the record
    // (for the schema script), e.g. "`idp` INT(11) NOT NULL DEFAULT 0".
    std::vector<std::string> sqlExtraColumns;

    // Lookups; names compare without regard to case, with or without the prefix.
    std::optional<std::size_t> findField(std::string_view fieldName) const;
    std::optional<std::size_t> findKey(std::string_view keyName) const;
    const KeyDeclaration* primaryKey() const; // first key marked primary, else first unique
    const FieldDeclaration& field(std::string_view fieldName) const; // throws when missing
    std::size_t fieldIndex(std::string_view fieldName) const;        // throws when missing
    const KeyDeclaration& key(std::string_view keyName) const;       // throws when missing

    // Table name in the database without the database: "davatelji".
    std::string sqlTableName() const;
};

// ---- building declarations ----------------------------------------------------------

namespace detail {
template <class T>
struct FieldTraits; // kind and capacity of a member type

template <>
struct FieldTraits<std::int32_t> {
    static constexpr FieldKind kind = FieldKind::Long;
    static constexpr std::uint32_t capacity = 4;
};
template <>
struct FieldTraits<std::uint32_t> {
    static constexpr FieldKind kind = FieldKind::ULong;
    static constexpr std::uint32_t capacity = 4;
};
template <>
struct FieldTraits<std::int16_t> {
    static constexpr FieldKind kind = FieldKind::Short;
    static constexpr std::uint32_t capacity = 2;
};
template <>
struct FieldTraits<std::uint16_t> {
    static constexpr FieldKind kind = FieldKind::UShort;
    static constexpr std::uint32_t capacity = 2;
};
template <>
struct FieldTraits<std::uint8_t> {
    static constexpr FieldKind kind = FieldKind::Byte;
    static constexpr std::uint32_t capacity = 1;
};
template <auto N>
struct FieldTraits<rt::String<N>> {
    static constexpr FieldKind kind = FieldKind::String;
    static constexpr std::uint32_t capacity = N;
};
template <auto N>
struct FieldTraits<rt::CString<N>> {
    static constexpr FieldKind kind = FieldKind::CString;
    static constexpr std::uint32_t capacity = N;
};
template <>
struct FieldTraits<rt::Decimal> {
    static constexpr FieldKind kind = FieldKind::Decimal;
    static constexpr std::uint32_t capacity = sizeof(rt::Decimal);
};

template <class T>
struct ArrayTraits {
    using Element = T;
    static constexpr std::uint16_t count = 1;
};
template <class T, std::size_t N>
struct ArrayTraits<T[N]> {
    using Element = T;
    static constexpr std::uint16_t count = N;
};

// Offset of a member in a standard-layout record.
template <class Record, class Member>
std::size_t offsetOf(Member Record::*member) {
    static_assert(std::is_standard_layout_v<Record>, "records must be standard-layout");
    static const Record probe{};
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*member)) -
                                    reinterpret_cast<const char*>(&probe));
}
} // namespace detail

// A field declaration for a member of the record, with kind, capacity, count and offset
// taken from the member itself: field("DA:ID", &DavateljiRecord::ID).
// The column defaults to the bare name in lower case.
template <class Record, class Member>
FieldDeclaration field(std::string_view name, Member Record::*member) {
    using Traits = detail::ArrayTraits<Member>;
    using Element = typename Traits::Element;
    FieldDeclaration f;
    f.name = std::string(name);
    f.kind = detail::FieldTraits<Element>::kind;
    f.capacity = detail::FieldTraits<Element>::capacity;
    f.count = Traits::count;
    f.offset = detail::offsetOf(member);
    f.column = std::string(f.bareName());
    for (auto& c : f.column) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return f;
}

// Key components by bare or full field name; a leading '-' makes a component descending:
// key(decl, "AKC:KDATUM", {"-DATUM"}).
struct KeyOptions {
    bool unique = false;
    bool primary = false;
    bool caseInsensitive = true;
};
KeyDeclaration makeKey(const TableDeclaration& table, std::string_view name,
                       std::initializer_list<std::string_view> components, KeyOptions options);

// Adds the key to the table (components resolved against the fields already declared).
void addKey(TableDeclaration& table, std::string_view name,
            std::initializer_list<std::string_view> components, KeyOptions options);

// Checks a declaration for consistency (offsets inside the record, no overlaps, key
// components valid); returns a description of the first fault, or empty.
std::string validate(const TableDeclaration& table);

} // namespace rt::data
