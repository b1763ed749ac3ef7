// The two-letter codes of the Windows primary language ids, for systems without
// preferred UI language names.
#include <cstdint>

#include "kavrion/os/Os.h"

namespace kavrion::os {

namespace {

// A linear search compares a primary language id with each row and returns that row's code, or
// "EN" when none matches. The result points to static storage, so callers neither free it nor copy
// it to keep it.
struct LanguageCode {
  uint16_t id;
  char code[3];
};

// The rows are in ascending order, but the search does not depend on it; with a repeated id the
// first row would win. English, id 9, has no row because the fallback already answers for it.
constexpr LanguageCode kLanguageCodes[] = {
    {1, "AR"},   {2, "BG"},   {3, "CA"},   {4, "ZH"},   {5, "CS"},   {6, "DA"},
    {7, "DE"},   {8, "EL"},   {10, "ES"},  {11, "FI"},  {12, "FR"},  {13, "HE"},
    {14, "HU"},  {15, "IS"},  {16, "IT"},  {17, "JA"},  {18, "KO"},  {19, "NL"},
    {20, "NO"},  {21, "PL"},  {22, "PT"},  {23, "RM"},  {24, "RO"},  {25, "RU"},
    {26, "BS"},  {27, "SK"},  {28, "SQ"},  {29, "SV"},  {30, "TH"},  {31, "TR"},
    {32, "UR"},  {33, "ID"},  {34, "UK"},  {35, "BE"},  {36, "SL"},  {37, "ET"},
    {38, "LV"},  {39, "LT"},  {40, "TG"},  {41, "FA"},  {42, "VI"},  {43, "HY"},
    {44, "AZ"},  {45, "EU"},  {47, "MK"},  {50, "TN"},  {52, "XH"},  {53, "ZU"},
    {54, "AF"},  {55, "KA"},  {56, "FO"},  {57, "HI"},  {58, "MT"},  {60, "GA"},
    {62, "MS"},  {63, "KK"},  {64, "KY"},  {65, "SW"},  {66, "TK"},  {67, "UZ"},
    {68, "TT"},  {69, "BN"},  {70, "PA"},  {71, "GU"},  {72, "OR"},  {73, "TA"},
    {74, "TE"},  {75, "KN"},  {76, "ML"},  {77, "AS"},  {78, "MR"},  {79, "SA"},
    {80, "MN"},  {81, "BO"},  {82, "CY"},  {83, "KH"},  {84, "LO"},  {86, "GL"},
    {89, "SD"},  {91, "SI"},  {93, "IU"},  {94, "AM"},  {96, "KS"},  {97, "NE"},
    {99, "PS"},  {100, "TL"}, {101, "DV"}, {103, "FF"}, {104, "HA"}, {106, "YO"},
    {107, "QU"}, {108, "ST"}, {109, "BA"}, {110, "LB"}, {111, "KL"}, {112, "IG"},
    {115, "TI"}, {126, "BR"}, {128, "UG"}, {129, "MI"}, {130, "OC"}, {131, "CO"},
    {135, "RW"}, {136, "WO"},
};

}  // namespace

// Pass the primary id alone: the LANGID 0x0407 must first be masked with 0x3FF to give 7 and "DE",
// since unmasked it matches no row and yields "EN".
const char* languageCodeOf(uint32_t primaryLanguage) {
  // The reference is needed: a code returned from a loop copy would dangle.
  for (const LanguageCode& entry : kLanguageCodes) {
    if (entry.id == primaryLanguage) return entry.code;
  }
  return "EN";
}

}  // namespace kavrion::os
