#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "core/document/model/document.h"
#include "core/exchange/landxml/landxml_import.h"
#include "tests/support/temp_folder.h"

namespace kztest {

inline std::string readText(const std::string& path) {
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    out << text;
}

// A LandXML document around the given body.
inline std::string landXml(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n" +
        body + "\n</LandXML>\n";
}

// Parses text for doc into out; the error when it fails.
inline bool parseText(const kz::Document& doc, std::string text, kz::LandXmlImport& out, std::string& error) {
    return kz::parseLandXml(doc, text, "t.xml", out, error);
}

// The peer checker of the written files, when this machine has it (Debian libxml2-utils).
inline bool haveXmllint() {
#ifdef _WIN32
    return false;
#else
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
#endif
}

inline std::string fixture(const std::string& relative) { return std::string(KZ_TEST_DATA) + "/landxml/" + relative; }

// The schema the written files must pass: the published LandXML-1.2.xsd when it has been put
// beside the fixtures, else the subset kept there (see its README).
inline std::string schemaPath() {
    const std::string full = fixture("schema/LandXML-1.2.xsd");
    return std::filesystem::exists(full) ? full : fixture("schema/LandXML-1.2-subset.xsd");
}

// xmllint's verdict on a file against the schema; "" when it validates.
inline std::string schemaProblems(const std::string& file, const TempFolder& dir) {
    const std::string log = dir / "xmllint.log";
    const std::string command = "xmllint --noout --schema '" + schemaPath() + "' '" + file + "' >'" + log + "' 2>&1";
    if (std::system(command.c_str()) == 0) return {};
    return "xmllint: " + readText(log);
}

} // namespace kztest
