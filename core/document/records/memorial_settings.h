#pragma once
#include <cstdint>
#include <string>

namespace kz {

// Settings of the property description (memorial) of a drawing.
struct MemorialSettings {
    std::string owner;
    std::string propertyName;
    std::string registration; // registry number
    std::string municipality;
    std::string state;
    std::string county;
    std::string registryOffice;
    std::string address;
    std::string technician;
    std::string councilNumber;
    std::string artTrt;
    std::string placeAndDate;
    std::string vertexPrefix = "V";
    std::string neighbours; // one line per side
    int32_t firstVertex = 1;
    int32_t model = 0; // 0 urban (m2), 1 rural (ha), 2 rural SIGEF/INCRA
    bool clockwise = true;
    bool geodeticCoords = false;
    int32_t coordDecimals = 2;
};

} // namespace kz
