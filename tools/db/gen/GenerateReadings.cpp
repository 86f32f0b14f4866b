// Turns the Unicode Han database's reading file (on stdin) into a sorted C++ table of the
// first kMandarin reading of every character, without tone marks.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Maps a toned pinyin syllable to plain ASCII; "ü" becomes "v", as pinyin keyboards type it.
std::string Toneless(const std::string& syllable) {
    std::string out;
    for (std::size_t i = 0; i < syllable.size();) {
        const auto lead = static_cast<unsigned char>(syllable[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + 32 : lead));
            ++i;
            continue;
        }
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (std::size_t k = 1; k < length && i + k < syllable.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(syllable[i + k]) & 0x3F);
        i += length;
        static const std::map<char32_t, char> plain = {
            {U'ā', 'a'}, {U'á', 'a'}, {U'ǎ', 'a'}, {U'à', 'a'}, {U'ē', 'e'}, {U'é', 'e'},
            {U'ě', 'e'}, {U'è', 'e'}, {U'ê', 'e'}, {U'ế', 'e'}, {U'ề', 'e'}, {U'ī', 'i'},
            {U'í', 'i'}, {U'ǐ', 'i'}, {U'ì', 'i'}, {U'ō', 'o'}, {U'ó', 'o'}, {U'ǒ', 'o'},
            {U'ò', 'o'}, {U'ū', 'u'}, {U'ú', 'u'}, {U'ǔ', 'u'}, {U'ù', 'u'}, {U'ü', 'v'},
            {U'ǖ', 'v'}, {U'ǘ', 'v'}, {U'ǚ', 'v'}, {U'ǜ', 'v'}, {U'ń', 'n'}, {U'ň', 'n'},
            {U'ǹ', 'n'}, {U'ḿ', 'm'}, {U'm', 'm'}};
        const auto found = plain.find(cp);
        if (found != plain.end())
            out.push_back(found->second);
        // Combining tone marks (U+0300 to U+036F) carry no letter and are dropped.
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lumora-gen-readings OUT.inc < Unihan_Readings.txt\n";
        return 2;
    }
    std::map<unsigned long, std::string> readings;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("U+", 0) != 0)
            continue;
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos)
            continue;
        if (line.compare(tab1 + 1, tab2 - tab1 - 1, "kMandarin") != 0)
            continue;
        const unsigned long cp = std::stoul(line.substr(2, tab1 - 2), nullptr, 16);
        std::string first = line.substr(tab2 + 1);
        first = first.substr(0, first.find(' '));
        const std::string plain = Toneless(first);
        if (!plain.empty())
            readings[cp] = plain;
    }
    if (readings.size() < 10000) {
        std::cerr << "lumora-gen-readings: only " << readings.size()
                  << " readings found; is the input the Unihan reading file?\n";
        return 1;
    }
    std::ofstream out(argv[1]);
    out << "// Generated from Unihan_Readings.txt by lumora-gen-readings; do not edit.\n";
    for (const auto& [cp, reading] : readings)
        out << "{0x" << std::hex << cp << std::dec << "u, \"" << reading << "\"},\n";
    return out.good() ? 0 : 1;
}
