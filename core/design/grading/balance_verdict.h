#pragma once
#include <string>

// Whether cut and fill balanced, said from the volumes measured on the surface a command built
// (never from the search that chose its level), and the line that says how far apart they stayed
// where they did not. Every "compensado", "compensada" and "corte = aterro" the grading, levelling
// and platform commands print follows from one of these.
namespace kz {

// Cut and fill that print alike to the cent always agree, m3.
inline constexpr double kBalanceFloor = 0.01;

struct BalanceVerdict {
    double apart = 0;     // |cut - fill|, m3
    double tolerance = 0; // m3
    bool balanced = false;
};

// cut and fill as measured (the cut already times a swell factor where one applies); the
// tolerance is what one step of the search moves the balance by, at least kBalanceFloor. Not
// finite volumes never balance.
BalanceVerdict balanceVerdict(double cut, double fill, double tolerance);

// "<what> não se compensaram <where>: ficaram X m3 distantes (tolerância Y m3)."; what names the
// volumes compared ("Corte e aterro", "Corte x fator e aterro"), where what they were measured on.
std::string unbalancedText(const BalanceVerdict& verdict, const std::string& what,
                           const std::string& where = "nesta superfície");

} // namespace kz
