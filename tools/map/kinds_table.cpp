/*
 * Reads the text of a kinds table into declarations, keeping the order of the lines. Each line is
 * cut into words and handed to ReadLine, which either adds to the list or returns the fault as
 * text. The list itself is the only state between lines: a parameter belongs to the last kind in
 * it. The first fault ends the parse and drops what was read so far.
 */
#include "tools/map/kinds_table.h"

#include <algorithm>
#include <sstream>

#include "program/world/maps/map_file.h"

namespace velquin::tools {
namespace {

std::vector<std::string> WordsOf(std::string_view line) {
    // Without a '#', find gives npos and substr keeps the whole line. "integer Open # note" yields
    // "integer" and "Open"; a '#' inside a word cuts that word too.
    line = line.substr(0, line.find('#'));
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Compares with KindTypeWord rather than its own literals, so that reading and printing use the
// same words.
std::optional<int32_t> TypeOf(const std::string& word) {
    if (word == KindTypeWord(kMapPropertyInteger)) {
        return kMapPropertyInteger;
    }
    if (word == KindTypeWord(kMapPropertyString)) {
        return kMapPropertyString;
    }
    return std::nullopt;
}

// What is wrong with one line, or nothing; adds what the line declares.
std::string ReadLine(const std::vector<std::string>& words, std::vector<KindDeclaration>& kinds) {
    if (words.size() != 2) {
        return "wanted two words: \"kind NAME\", \"integer NAME\" or \"text NAME\"";
    }
    const std::string& name = words[1];
    if (words[0] == "kind") {
        const bool known = std::any_of(kinds.begin(), kinds.end(), [&](const KindDeclaration& k) {
            return k.createName == name;
        });
        if (known) {
            return "kind " + name + " is declared twice";
        }
        kinds.push_back({name, {}});
        return "";
    }
    // Looked up before the check for a kind, so a misspelt "kind" on the first line is reported as
    // an unknown word.
    const std::optional<int32_t> type = TypeOf(words[0]);
    if (!type) {
        return "unknown word \"" + words[0] + "\" (kind, integer or text)";
    }
    if (kinds.empty()) {
        return "parameter " + name + " before the first kind";
    }
    std::vector<KindParameter>& parameters = kinds.back().parameters;
    // Only the current kind is searched; two kinds may each have a parameter of the same name.
    const bool known = std::any_of(parameters.begin(), parameters.end(),
                                   [&](const KindParameter& p) { return p.name == name; });
    if (known) {
        return "parameter " + name + " of " + kinds.back().createName + " is declared twice";
    }
    parameters.push_back({name, *type});
    return "";
}

}  // namespace

// Every type other than the string type gives "integer", so this does not tell whether a type is
// valid.
const char* KindTypeWord(int32_t type) {
    return type == kMapPropertyString ? "text" : "integer";
}

std::optional<std::vector<KindDeclaration>> ParseKindsTable(std::string_view text,
                                                            std::string& error) {
    std::vector<KindDeclaration> kinds;
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++lineNumber;
        const std::vector<std::string> words = WordsOf(line);
        if (words.empty()) {
            continue;
        }
        const std::string fault = ReadLine(words, kinds);
        if (!fault.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + fault;
            return std::nullopt;
        }
    }
    // A table without declarations gives an empty list, which is not a failure.
    return kinds;
}

}  // namespace velquin::tools
