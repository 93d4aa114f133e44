#pragma once
#include <cstdint>
#include <string_view>

namespace sw::pres::ppt {

// The BCP 47 tag of a Windows language identifier (LCID) as the text
// properties of a .ppt store it (TxLCID): "en-US" for 0x0409. An identifier
// the table does not hold gives the language of its primary language (its
// low ten bits) when one of the table's has it ("de" for 0x4407); the
// neutral and system identifiers (0x0000, 0x0400, 0x0800...) and unknown
// ones give "".
std::string_view languageTagOfLcid(std::uint16_t lcid);

}  // namespace sw::pres::ppt
