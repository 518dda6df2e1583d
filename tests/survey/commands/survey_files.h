#pragma once
#include <fstream>
#include <string>

#include "core/document/model/document.h"
#include "core/document/model/point_mark.h"
#include "support/temp_folder.h"

namespace kztest {

// A square closed traverse of 100 m sides from E1 (1000, 1000), oriented by a fixed azimuth,
// with one side shot P1 from E2 and one numbered side shot 5 from E3; lastLeg is the length
// measured from E4 back to E1.
inline std::string squareBook(const std::string& lastLeg = "100") {
    return "estacao;visado;Hz;Z;DI;AI;AP;descricao;tipo\n"
           "PC;E1;1000;1000;500\n"
           "AZ;E1;E0;0.0000\n"
           "E1;E0;0.0000;90.0000;50;1,5;1,5;;R\n"
           "E1;E2;90.0000;90.0000;100;1,5;1,5;;V\n"
           "E2;E1;0.0000;90.0000;100;1,5;1,5;;R\n"
           "E2;P1;90.0000;90.0000;10;1,5;1,5;poste;I\n"
           "E2;E3;270.0000;90.0000;100;1,5;1,5;;V\n"
           "E3;E2;0.0000;90.0000;100;1,5;1,5;;R\n"
           "E3;5;180.0000;90.0000;10;1,5;1,5;arvore;I\n"
           "E3;E4;270.0000;90.0000;100;1,5;1,5;;V\n"
           "E4;E3;0.0000;90.0000;100;1,5;1,5;;R\n"
           "E4;E1;270.0000;90.0000;" +
           lastLeg +
           ";1,5;1,5;;V\n";
}

// An open traverse E1 -> E2 -> E3 without side shots.
inline std::string openBook() {
    return "PC;E1;1000;1000\n"
           "AZ;E1;E0;0.0000\n"
           "E1;E0;0.0000;90.0000;50;1,5;1,5;;R\n"
           "E1;E2;90.0000;90.0000;100;1,5;1,5;;V\n"
           "E2;E1;0.0000;90.0000;100;1,5;1,5;;R\n"
           "E2;E3;270.0000;90.0000;100;1,5;1,5;;V\n";
}

inline std::string writeFile(const TempFolder& dir, const std::string& name, const std::string& text) {
    const std::string path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void addCogoPoint(kz::Document& doc, int32_t number, double e, double n, double z, const std::string& d) {
    kz::CogoPoint p;
    p.number = number;
    p.easting = e;
    p.northing = n;
    p.elevation = z;
    p.description = d;
    p.id = doc.nextId++;
    doc.points.push_back(p);
}

// The page texts of a PDF the program wrote, in drawing order, unescaped and back in UTF-8 (the
// page holds WinAnsi bytes), one blank between two text objects.
inline std::string pdfPageTexts(const std::string& pdf) {
    std::string out;
    for (size_t at = pdf.find(" Tm ("); at != std::string::npos; at = pdf.find(" Tm (", at)) {
        at += 5;
        if (!out.empty()) out += ' ';
        for (; at < pdf.size() && pdf[at] != ')'; ++at) {
            if (pdf[at] == '\\') ++at;
            const auto byte = static_cast<unsigned char>(pdf[at]);
            if (byte < 0x80) {
                out += char(byte);
            } else {
                out += char(0xC0 | (byte >> 6));
                out += char(0x80 | (byte & 0x3F));
            }
        }
    }
    return out;
}

// Gives the first point of that number the GNSS precisions a collector's list would have given it.
inline void giveSigmas(kz::Document& doc, int32_t number, double e, double n, double h) {
    for (kz::CogoPoint& p : doc.points)
        if (p.number == number) {
            kz::PointMark mark;
            mark.sigmaCount = 3;
            mark.sigmaE = e;
            mark.sigmaN = n;
            mark.sigmaH = h;
            kz::setPointMark(doc, p, mark);
            return;
        }
}

} // namespace kztest
