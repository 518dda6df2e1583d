#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What SIGEF (INCRA's land-certification system) receives of a georeferenced rural property: an
// identification block and, per parcel, one row per boundary vertex with SIRGAS 2000 geographic
// coordinates, their standard deviations, positioning method, limit type and neighbour.
namespace kz {

struct Document;

// Whether a height a document writes (a boundary vertex's, from vertexHeight, plus any
// undulation) is one: false for the NaN that stands for none, which is left out, never 0.
inline bool isVertexHeight(double h) { return h == h; }

// One vertex row. The side that leaves vertex i runs to vertex i + 1 (the last back to the
// first); limitType and description belong to that side.
struct SigefVertex {
    std::string code;
    double longitude = 0;                                          // decimal degrees, SIRGAS 2000, west negative
    double latitude = 0;                                           // decimal degrees, south negative
    double height = 0; // ellipsoidal height h, metres; NaN for a vertex without one (its cell left empty)
    double sigmaLongitude = 0, sigmaLatitude = 0, sigmaHeight = 0; // metres
    std::string method;                                            // positioning method, "PG1"
    std::string limitType;                                         // of the side leaving this vertex, "LA1"
    std::string cns;
    std::string registration;
    std::string description; // the neighbour (confrontante) of the side leaving this vertex
    char type = 'M';         // 'M' marco, 'P' ponto, 'V' virtual
};

struct SigefParcel {
    std::string denomination;
    std::string number; // "001"
    std::string side;   // "Externo"
    std::vector<SigefVertex> vertices;
};

// Plain ASCII words in the record; the spreadsheet writers show the accented forms
// (sigefShownServiceNature and its siblings).
struct SigefHeader {
    std::string serviceNature; // "Particular"
    std::string personType;    // "Fisica" or "Juridica"
    std::string ownerName;
    std::string ownerCpf;
    std::string denomination;
    std::string situation; // "Imovel Registrado"
    std::string areaNature;
    std::string sncrCode;
    std::string registryCns;
    std::string registration;
    std::string municipality; // "Campinas/SP"
};

// Twice the signed area of the vertices in degrees (longitude x latitude): positive for a
// counter-clockwise ring.
double sigefSignedArea(const std::vector<SigefVertex>& vertices);

// SIGEF order: clockwise (a counter-clockwise list is reversed, each side's limit type and
// neighbour going to the vertex that starts the side in the new order), rotated so that the
// vertex of greatest latitude comes first (the earliest of equal ones). Fewer than 3 vertices:
// unchanged.
void orderSigefVertices(std::vector<SigefVertex>& vertices);

// The warnings of the SIGEF rules over the parcels, in the order found (codes, methods and the
// vertex types and limits they accept, limit types, neighbours, positional precision); codes are
// compared across all parcels. Never fails, never changes the parcels.
std::vector<std::string> validateSigef(const std::vector<SigefParcel>& parcels);

// The accented words the spreadsheets show for the record's plain ones: "Serviço particular"
// for exactly "Particular", "Física"/"Jurídica" for "Fisica"/"Juridica", "Imóvel registrado"
// for "Imovel Registrado"; anything else as stored.
std::string sigefShownServiceNature(const std::string& value);
std::string sigefShownPersonType(const std::string& value);
std::string sigefShownSituation(const std::string& value);

} // namespace kz
