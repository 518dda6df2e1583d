#pragma once
#include <string>

// Numbers shown in lot labels, tables and messages, and the order of block and lot names.
namespace kz {

// formatFixed with every "." made ",": 1234.5 with 2 gives 1234,50 (no thousands mark).
std::string commaFixed(double value, int decimals);

// Natural order on bytes: runs of ASCII digits compare by value (1 and 01 alike), other bytes
// upper-cased (ASCII) and compared as signed bytes, so a non-ASCII byte comes before every ASCII
// one; when one text runs out, the one with fewer bytes left comes first. Q2 < Q10, A < A1.
bool naturalLess(const std::string& a, const std::string& b);

// naturalLess made total: texts it cannot tell apart (Q1 and q1, 1 and 01) are ordered by their
// bytes, so that sorting by it is defined and repeatable.
bool naturalKeyLess(const std::string& a, const std::string& b);

} // namespace kz
