#pragma once

// The character set in which each statement of a schema dump is written. The dump tool sets
// the connection's character set at the dump's head ("SET NAMES cp1250", the one it was asked
// for) and writes each CREATE TABLE in the character set of the server's own names, between
//
//   /*!40101 SET @saved_cs_client     = @@character_set_client */;
//   /*!40101 SET character_set_client = utf8mb4 */;
//   CREATE TABLE `šifre` ( ... );
//   /*!40101 SET character_set_client = @saved_cs_client */;
//
// so a table or a column named with a Croatian letter is written in UTF-8 in a dump whose
// head says cp1250. The lines are read in the character set that the SET lines above them
// give (SET NAMES, SET character_set_client, a user variable that saved it and its return),
// and handed on in Windows-1250.

#include <map>
#include <string>
#include <string_view>

namespace generator {

class DumpCharacterSet {
public:
    // The character set of a dump whose lines set none: Windows-1250.
    DumpCharacterSet() = default;

    // Takes note of a line that sets the character set of the statements after it (a SET
    // statement, or a versioned comment "/*!40101 SET ... */;" holding one); any other
    // line leaves it as it was.
    void observe(std::string_view line);

    // The line, written in the current character set, in Windows-1250: a UTF-8 line
    // converted (a character without a Windows-1250 code becomes "?"), a Windows-1250 line
    // and one of any other character set as it stands.
    std::string toCp1250(std::string_view line) const;

    // The current character set, in lower case ("cp1250", "utf8mb4").
    const std::string& current() const { return current_; }

private:
    // One assignment "name = value" or "NAMES value" of a SET line.
    void assign(std::string_view assignment);
    // The character set a value names: a name, a quoted name, the client's current one
    // (@@character_set_client) or a user variable that holds one.
    std::string resolve(std::string_view value) const;

    std::string current_ = "cp1250";
    std::map<std::string, std::string, std::less<>> saved_; // user variable -> character set
};

} // namespace generator
